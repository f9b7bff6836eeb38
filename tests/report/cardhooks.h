#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// The print hooks the card layout names, filling in the texts a test sets.
class CardHooks : public QObject {
    Q_OBJECT
public:
    QString colegio = QStringLiteral("Colegio Nuestra Señora");
    QString sede = QStringLiteral("Principal");
    QString anio = QStringLiteral("2012");
    QString rector = QStringLiteral("Ana María Peñaloza");
    QString cargo = QStringLiteral("Rectora");
    QString fechaVencimiento = QStringLiteral("dic de 2012");
    QString telefono = QStringLiteral("604 321 9876");
    QString direccion = QStringLiteral("Carrera 45 # 12-08");
    QString direccion2 = QStringLiteral("Barrio La Candelaria");
    QString correo = QStringLiteral("secretaria@colegio.edu.co");
    // Calls per hook, and the text each call was handed.
    QHash<QString, int> calls;
    QHash<QString, QString> handed;
    // Run while the campus of a card is printed, i.e. in the middle of a layout.
    std::function<void()> duringPrint;

public slots:
    void QRLabel5Print(QObject *sender, QString &text) { set(sender, text, colegio, "QRLabel5Print"); }
    void QRLabel7Print(QObject *sender, QString &text)
    {
        set(sender, text, sede, "QRLabel7Print");
        if (duringPrint)
            duringPrint();
    }
    void QRLabel12Print(QObject *sender, QString &text) { set(sender, text, anio, "QRLabel12Print"); }
    void QRLabel18Print(QObject *sender, QString &text) { set(sender, text, rector, "QRLabel18Print"); }
    void QRLabel19Print(QObject *sender, QString &text) { set(sender, text, cargo, "QRLabel19Print"); }
    void QRLabel20Print(QObject *sender, QString &text)
    {
        set(sender, text, QStringLiteral("Fecha de vencimiento: ") + fechaVencimiento, "QRLabel20Print");
    }
    void QRLabel15Print(QObject *sender, QString &text)
    {
        set(sender, text, QStringLiteral("al teléfono ") + telefono, "QRLabel15Print");
    }
    void QRLabel16Print(QObject *sender, QString &text) { set(sender, text, direccion, "QRLabel16Print"); }
    void QRLabel1Print(QObject *sender, QString &text) { set(sender, text, direccion2, "QRLabel1Print"); }
    void QRLabel17Print(QObject *sender, QString &text) { set(sender, text, correo, "QRLabel17Print"); }

private:
    void set(QObject *sender, QString &text, const QString &value, const char *hook)
    {
        const QString name = QString::fromLatin1(hook);
        ++calls[name];
        handed[name] = text;
        // The sender is the element the hook belongs to.
        if (sender && name == sender->objectName() + QStringLiteral("Print"))
            text = value;
        else
            text = QStringLiteral("wrong sender");
    }
};
