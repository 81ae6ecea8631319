#pragma once
// The machine window: it presents the engine's phase and plays its steps on
// the clock. Clicks and keys become intents of the engine (game/engine.h),
// which allows or refuses them; present() derives every control's shown and
// enabled state from the phase, so no handler keeps a list of its own. What
// the window alone owns (the roll-up, the flash, the animation frames, the
// pacing of autoplay and of the free games) is its Presentation.
//
// controlnames.h maps each layout name (the controls' objectNames) to the
// member and the handler here.

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>

#include "clock.h"
#include "controls.h"
#include "game/animation.h"
#include "game/engine.h"
#include "game/gamble.h"
#include "game/paylinedisplay.h"
#include "game/rollup.h"
#include "game/sounds.h"
#include "inputgate.h"
#include "picturelist.h"
#include "platform/soundplayer.h"
#include "task.h"

class QAction;
class QLabel;

namespace slots::machine {

// What the window needs from the outside, so tests can drive it on virtual
// time with scripted draws, recorded sounds and records kept in memory.
struct MachineServices {
    Clock& clock;
    Random& random;
    SoundPlayer& sound;
    RecordStore& store;
    // Horizontal logical pixels per inch of the screen.
    std::function<int()> screenDpi;
    // Asks for the normal display mode (the exit path).
    std::function<void()> restoreDisplayMode;
    // Shows an information box modal to `over`; `closed` runs when it is closed.
    std::function<void(QWidget* over, const QString& title, const QString& text, std::function<void()> closed)>
        message;
    // Ends the program at once with this exit status.
    std::function<void(int status)> endProgram;
};

// What the menu entries open; set by whoever builds the other windows. An
// entry without a handler does nothing.
struct MenuHandlers {
    std::function<void()> about;
    std::function<void()> payTable;
    std::function<void()> options;
};

// What only the window keeps: how the presentation of the last spin stands.
struct Presentation {
    std::int16_t autotick = 0;  // animation ticks since the spin; autoplay and free games wait on it
    std::int16_t autodelay = 0; // ticks autoplay waits for after a spin
    std::int16_t keycount = 0;  // key presses being handled at once
    LineFlash flash;
    RollUp rollUp;
    std::int16_t freeGameHold = 0; // ticks a free game's win has been held on screen
    AnimationFrames frames;
    bool noCreditShown = false; // "Not enough credit !"
    bool seriesCaptions = false; // "This Win" in place of "Last Bet", from the award to the collect
    bool freeGameWinShown = true; // Lblcurrentwin: shown at the award, hidden by the collect
    int screenDpi = 0;
    bool autoplayNoticeSeen = false;
};

class MachineWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MachineWindow(MachineServices services, QWidget* parent = nullptr);
    ~MachineWindow() override;

    static QString initialCaption() { return QStringLiteral("Slots_ZEL"); }
    static QString largeFontsTitle();
    static QString largeFontsText();

    // ---- Start-up ----
    // False when the screen check failed: the message is up and the program
    // ends when it is closed.
    bool start();

    // ---- The engine and what the window keeps ----
    const MachineEngine& engine() const { return engine_; }
    MachineEngine& engine() { return engine_; }
    const Presentation& presentation() const { return p_; }
    // A spin's presentation runs: from the press to the end of its award and
    // continuation (the reels, the award wait and pause).
    bool busy() const { return busy_; }
    bool exited() const { return exited_; }
    bool keyPreview() const;
    // A message box of the machine is open: the window takes no input.
    bool messageOpen() const { return messagesOpen_ > 0; }
    InputGate& inputGate() { return *gate_; }

    // ---- Controls (also found by objectName) ----
    PictureButton* betButton(int k) const;    // 1..6
    PictureButton* lineButton(int k) const;   // 1..5
    MarkerPicture* marker(int k) const;       // 1..26
    QLabel* highlightBox(int cell) const;     // 1..15
    LineSegment* lineSegment(int k) const;    // 1..6
    ReelWindow* reelWindow(int reel) const;   // 1..5
    StripItem* reelStrip(int reel) const;     // 1..5
    PictureButton* suitButton(int k) const;   // 1..4
    PictureButton* historyButton(int k) const; // 1..5
    ClockTimer* timer(const QString& name) const;
    const PictureList& markerPictures() const { return *markerPictures_; }
    const PictureList& scatterFrames() const { return *scatterFrames_; }
    const PictureList& wildFrames() const { return *wildFrames_; }
    const PictureList& cardPictures() const { return *cardPictures_; }
    MachineSurface* surface() const { return surface_; }

    // ---- Closing ----
    // The close box, the exit entry and the termination signals end here.
    // While a spin runs the request waits, in order with the held input,
    // until the spin is settled.
    void requestClose();

    void setMenuHandlers(MenuHandlers handlers) { menuHandlers_ = std::move(handlers); }
    // One message box for the player, modal to the machine (a text about the
    // store, a game restored after a crash).
    void showNotice(const QString& text);

    // ---- For the other windows (MachineLink) ----
    void play(Sound s);
    // PANELBANK and Lblcredit from the credit.
    void showCredit();
    void clearCredit();
    void hideNoCreditPanel();
    void hideHighlightBoxes();
    // Shows every control as the engine's phase and the presentation say.
    void present();

Q_SIGNALS:
    // A spin's presentation has run to its end.
    void spinSettled();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Construction (machinewindow.cpp) ----
    void buildWindow();
    void buildHeader();
    void buildReels();
    void buildMarkers();
    void buildButtons();
    void buildOverlays();
    void buildGamblePanel();
    void buildTimers();
    void buildMenu();
    bool acceptsInput() const { return !exited_ && messagesOpen_ == 0; }
    void message(const QString& title, const QString& text, std::function<void()> closed = {});
    void exitPath();
    void reportSave(const SaveOutcome& outcome);
    void showCreditOf(long long cents);
    void showWin(long long cents);
    void focusBetButton();
    int currentBetButton() const;

    // ---- The spin (spin.cpp) ----
    enum class SpinCause { BetButton, SpaceBar, Autoplay };
    void onBetButton(int k);
    void startSpin(int betButton, SpinCause cause);
    void startFreeGame();
    void refusedForCredit(SpinCause cause);
    void lockForSpin(bool freeGame);
    Task spinSequence(bool freeGame);
    Task scrollReels();
    void closingSteps(bool freeGame);
    void startFeatureTimers(bool freeGame);
    void settleSpin();
    void autoplayPress();

    // ---- Free games, roll-up, collect, animations (series.cpp) ----
    Task awardSequence();
    void resumeSeries();
    void presentContinuation(const SpinSettled& s);
    void onWinCounterTick();
    void freeGameHoldTick();
    void onNextFreeGameTick();
    void onTakeWin();
    void presentCollect(std::int32_t amount);
    void onScatterTick();
    void onWildTick();
    void onFreeGameWildTick();
    void showBadgedWild(int cell, int frame, int badge);

    // ---- Money, keys and autoplay (input.cpp) ----
    void onCoinInserted();
    void onNoteInserted();
    bool onKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool onCharacterTyped(int character);
    void onAutoplayOn();
    void startAutoplay();
    void onAutoplayOff();
    void onAutoplayTick();

    // ---- The payline display (paylines.cpp) ----
    int placeLine(int line, bool forPointer);
    void onLineFlashTick();
    void lineFlashPause();
    void lineFlashPauseEnd();
    void stopLineFlash();
    void onLineButton(int k);
    void onMarkerPointed(int k, QPoint pos);
    void onPaylinesEntry();
    void onReturnToGame();

    // ---- The gamble (gamble.cpp) ----
    void onDoubleUp();
    void onBetRed();
    void onBetBlack();
    void onSuitBet(int k);
    void onGambleTakeWin();
    void placeBet(GambleBet bet, Sound winSound, Sound lossSound);
    Task gambleLost(Sound lossSound);
    void showStakeLabels();
    void slideResult(QLabel* banner);
    void moveInPanel(QWidget* w, int leftTwips, int topTwips);
    void leaveGamble();

    // ---- Menus (machinewindow.cpp) ----
    void onAboutEntry();
    void onPayTableEntry();
    void onOptionsEntry();
    void onExitEntry();

    MachineServices services_;
    ClockScope scope_;
    MachineEngine engine_;
    Presentation p_;
    MenuHandlers menuHandlers_;
    bool busy_ = false;
    bool exited_ = false;
    int messagesOpen_ = 0;
    bool saveFailing_ = false;
    bool flashPausing_ = false;  // a flash tick's pause is running
    bool flashTickOwed_ = false; // the flash timer fell due during that pause

    InputGate* gate_ = nullptr;
    MachineSurface* surface_ = nullptr;
    PictureList* markerPictures_ = nullptr;
    PictureList* scatterFrames_ = nullptr;
    PictureList* wildFrames_ = nullptr;
    PictureList* cardPictures_ = nullptr;

    std::array<PictureButton*, 7> betButtons_{};
    std::array<PictureButton*, 6> lineButtons_{};
    std::array<MarkerPicture*, 27> markers_{};
    std::array<QLabel*, 16> highlightBoxes_{};
    std::array<LineSegment*, 7> lineSegments_{};
    std::array<ReelWindow*, 6> reelWindows_{};

    QLabel* creditDollarsLabel_ = nullptr;
    QLabel* creditCentsLabel_ = nullptr;
    QLabel* winDollarsLabel_ = nullptr;
    QLabel* winLabel_ = nullptr;
    QLabel* freeGameWinLabel_ = nullptr;
    QLabel* lastBetLabel_ = nullptr;
    QLabel* thisWinCaption_ = nullptr;
    QLabel* lastBetCaption_ = nullptr;
    QLabel* freeGamesLabel_ = nullptr;
    QLabel* noCreditPanel_ = nullptr;
    PictureButton* autoplayOnButton_ = nullptr;
    PictureButton* autoplayOffButton_ = nullptr;
    PictureButton* coinButton_ = nullptr;
    PictureButton* noteButton_ = nullptr;
    PictureButton* doubleUpButton_ = nullptr;
    PictureButton* takeWinButton_ = nullptr;
    PictureButton* returnToGameButton_ = nullptr;

    struct GamblePanel {
        QLabel* panel = nullptr;
        QLabel* riskLabel = nullptr;
        QLabel* colourWinLabel = nullptr;
        QLabel* suitWinLabel = nullptr;
        QLabel* card = nullptr;
        QLabel* winBanner = nullptr;
        QLabel* loseBanner = nullptr;
        PictureButton* redButton = nullptr;
        PictureButton* blackButton = nullptr;
        PictureButton* takeWinButton = nullptr;
        std::array<PictureButton*, 5> suitButtons{};
        std::array<PictureButton*, 6> historyButtons{};
    } gamble_;

    ClockTimer* autoplayTimer_ = nullptr;
    ClockTimer* freeGameWildTimer_ = nullptr;
    ClockTimer* winCounterTimer_ = nullptr;
    ClockTimer* nextFreeGameTimer_ = nullptr;
    ClockTimer* wildTimer_ = nullptr;
    ClockTimer* scatterTimer_ = nullptr;
    ClockTimer* lineFlashTimer_ = nullptr;

    QAction* aboutEntry_ = nullptr;
    QAction* payTableEntry_ = nullptr;
    QAction* paylinesEntry_ = nullptr;
    QAction* optionsEntry_ = nullptr;
    QAction* exitEntry_ = nullptr;
};

} // namespace slots::machine
