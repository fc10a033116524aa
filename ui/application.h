#pragma once
// The application object: every error that escapes an event handler ends up here and is
// shown in the error box, after which the program goes on.

#include <QApplication>
#include <QString>

#include <exception>

namespace airduel {

class AirduelApplication : public QApplication {
public:
    AirduelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The error box: the message (with a full stop appended by the usual rule), the
    // application title as caption, the stop icon and one OK button, modal to the program.
    static void showError(const QString& message);
    static void showError(const std::exception& error);

    // The title made from a program file's name: no folder, nothing from the first full
    // stop on, first character as it is and the rest in lower case.
    static QString titleFromFileName(const QString& path);
    static QString title();
};

// Runs an event handler; an error ends it where it arose and is shown in the error box.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        AirduelApplication::showError(e);
    }
}

}  // namespace airduel
