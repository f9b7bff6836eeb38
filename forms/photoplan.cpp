/*
 * Keeps one picture index per place in m_order. Places below the number of students belong to
 * those students in view order, and later places hold left-over pictures. The constructor gives
 * picture i to place i. Each move swaps, inserts or removes places in m_order, and trimTail then
 * drops empty places past the students.
 */
#include "photoplan.h"

#include "db/tfield.h"
#include "db/ttable.h"

#include <algorithm>

PhotoPlan::PhotoPlan(QVector<ClassStudent> students, QVector<FolderPicture> pictures)
    : m_students(std::move(students)), m_pictures(std::move(pictures)), m_edits(m_pictures.size())
{
    for (int i = 0; i < m_pictures.size(); ++i)
        m_order.append(i);
}

QVector<ClassStudent> PhotoPlan::studentsInView(TTable &table)
{
    QVector<ClassStudent> students;
    const int back = table.recNo();
    table.first();
    while (!table.eof()) {
        students.append({table.recNo(), table.fieldByName(QStringLiteral("NEstudiante"))->asString(),
                         table.fieldByName(QStringLiteral("DocIdent"))->asString(),
                         table.fieldByName(QStringLiteral("IdFoto"))->asString()});
        table.next();
    }
    // A negative row is not moved back to.
    if (back >= 0)
        table.moveTo(back);
    return students;
}

int PhotoPlan::pictureOf(int student) const
{
    // Places missing from m_order count as none: with 5 students and 3 pictures, students 3 and 4
    // get -1.
    return student >= 0 && student < m_students.size() ? m_order.value(student, -1) : -1;
}

QVector<int> PhotoPlan::leftOver() const
{
    QVector<int> rest;
    for (int place = int(m_students.size()); place < m_order.size(); ++place) {
        if (m_order[place] >= 0)
            rest.append(m_order[place]);
    }
    return rest;
}

void PhotoPlan::setEdit(int picture, const Edit &edit)
{
    if (picture >= 0 && picture < m_edits.size())
        m_edits[picture] = edit;
}

void PhotoPlan::moveUp(int student)
{
    if (student <= 0 || student >= m_students.size())
        return;
    while (m_order.size() <= student)
        m_order.append(-1);
    std::swap(m_order[student - 1], m_order[student]);
    trimTail();
}

void PhotoPlan::moveDown(int student)
{
    if (student < 0 || student >= m_students.size())
        return;
    // Padding makes the swap's target place exist. Moving the last of 5 students down sends their
    // picture to place 5, among the left-over ones.
    while (m_order.size() <= student + 1)
        m_order.append(-1);
    std::swap(m_order[student], m_order[student + 1]);
    trimTail();
}

void PhotoPlan::leaveWithout(int student)
{
    if (student < 0 || student >= m_students.size() || pictureOf(student) < 0)
        return;
    // Everything after 'student' shifts one place, so the last student's picture becomes a
    // left-over one.
    m_order.insert(student, -1);
    trimTail();
}

void PhotoPlan::setAside(int student)
{
    const int picture = pictureOf(student);
    if (picture < 0)
        return;
    m_order.remove(student);
    // Padding puts the picture past every student: with 5 students and order [0,1,2], setting
    // aside student 0 gives [1,2,-1,-1,-1,0].
    while (m_order.size() < m_students.size())
        m_order.append(-1);
    m_order.append(picture);
    trimTail();
}

// Places without a picture after the last student mean nothing.
void PhotoPlan::trimTail()
{
    // Empty places among the students stay; they mean a student without a picture.
    while (m_order.size() > m_students.size() && m_order.constLast() < 0)
        m_order.removeLast();
}
