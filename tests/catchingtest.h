#pragma once

#include <QMetaObject>
#include <QString>
#include <QTest>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

// The test object every test program runs: CatchingTest<TstX> in place of TstX, in
// QTEST_MAIN or before QTest::qExec. QtTest ends the whole program when a test function
// throws, so the functions after it never run and the exception's message is lost; here
// a function (or a _data, init or cleanup function, or a slot of the test called through
// a signal) that throws fails where it threw, with the exception's type and message, and
// the program goes on with the next row and the next function.
//
// QtTest calls each function through the function that the test's meta-object names for
// its calls; this object's meta-object is a copy of the test's with that one function
// wrapped in the catch.
template<class Test>
class CatchingTest final : public Test {
public:
    using Test::Test;

    const QMetaObject *metaObject() const override { return &catchingMetaObject; }

private:
    static void call(QObject *test, QMetaObject::Call kind, int index, void **arguments)
    {
        try {
            Test::staticMetaObject.d.static_metacall(test, kind, index, arguments);
        } catch (const std::exception &e) {
            fail(typeName(typeid(e)) + QStringLiteral(" thrown: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            fail(QStringLiteral("Something that is no std::exception thrown"));
        }
    }

    static void fail(const QString &message)
    {
        // Where it was thrown from is not known here; QtTest names the function and row.
        QTest::qFail(qPrintable(message), nullptr, 0);
    }

    static QString typeName(const std::type_info &type)
    {
        int status = 0;
        const std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
        return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
    }

    static QMetaObject copyWithCatchingCalls()
    {
        QMetaObject copy = Test::staticMetaObject;
        copy.d.static_metacall = &call;
        return copy;
    }

    static inline const QMetaObject catchingMetaObject = copyWithCatchingCalls();
};
