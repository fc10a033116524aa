// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's window: the File menu, the 3D replay of one trial with its outcome, the
// seed that repeats it, the launch log, and the play controls.

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

#include "replayview.h"
#include "scenariotext/scenariofile.h"
#include "timeline.h"

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace airduel::panorama {

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // At start-up: config.dat in the current folder.
    void startUp();
    // Reads a scenario file and, if it is valid, runs a new trial of it; otherwise shows
    // the error box and keeps what was shown before. Returns whether the file was taken.
    // `where` is added to an error message (start-up names the current folder).
    bool openConfig(const QString& path, const QString& shownName, const QString& where = {});

    void newTrial();                   // a seed from the clock
    void runTrial(std::uint64_t seed);  // fresh state, the given seed

    void setTime(double t);
    double time() const { return time_; }
    void play();
    void pause();
    bool playing() const { return timer_.isActive(); }
    void setSpeed(int factor);  // 1, 4 or 16
    int speed() const { return speed_; }

    const Timeline* timeline() const { return timeline_.get(); }
    ReplayView* view() const { return view_; }
    QAction* openAction() const { return openAction_; }
    QAction* exitAction() const { return exitAction_; }

    // Sets every text again in the current language; called on each LanguageChange.
    void retranslate();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFile();
    void tick();
    void showScenario();
    void showTrial();
    void showOutcome();
    void fitToScreen();
    void paintSwatches();
    void syncControls();
    void fromSlider(int value);

    QMenu* fileMenu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    ReplayView* view_ = nullptr;
    QLabel* outcome_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* scenarioText_ = nullptr;
    QLabel* seedLabel_ = nullptr;
    QLabel* order_ = nullptr;
    QLabel* logLabel_ = nullptr;
    QLineEdit* seedEdit_ = nullptr;
    QPushButton* newTrialButton_ = nullptr;
    QPushButton* repeatButton_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QSlider* slider_ = nullptr;
    QButtonGroup* speedGroup_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QList<QLabel*> swatches_;
    QList<QLabel*> swatchTexts_;
    QStringList shownLog_;
    QStringList fullLog_;
    std::optional<bool> logHoldsOutcome_;  // whether the log shows the outcome's line yet

    std::optional<ScenarioFile> config_;
    QString configName_;
    std::unique_ptr<Timeline> timeline_;
    double time_ = 0;
    int speed_ = 1;
    QTimer timer_;
    QElapsedTimer elapsed_;
};

}  // namespace airduel::panorama
