#pragma once

#include <QString>

#include <functional>

// Something the operator must be told that is no failure: what a layer below found and
// dealt with on its own (a table mended at its opening, a file left alone). The layers
// that find it open no window; the one reporter that the program installs shows it (a
// message box, a line on the terminal).
namespace OperatorNotice {

using Reporter = std::function<void(const QString &message)>;

// Installs the reporter; returns the previous one. Without one, notices go to stderr.
Reporter setReporter(Reporter reporter);

// Hands the notice to the installed reporter.
void tell(const QString &message);

} // namespace OperatorNotice
