#pragma once
// The machine window: every control of the slot machine, its timers, and the
// handlers that run a spin. The rules themselves are in src/game; the handlers
// here lock and unlock controls, show what the rules decided and keep time.
//
// Handlers carry the names players of the old machine's code know them by
// (play_Click, spinreel1, evaluatespin, scrollreels, Form_Load). Handlers that
// belong to features built in their own files are declared under "Hooks" and
// defined in zel_features.cpp, zel_paylines.cpp, zel_gamble.cpp and
// zel_menus.cpp, each with its own state below.

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "clock.h"
#include "controls.h"
#include "game/animation.h"
#include "game/gamble.h"
#include "game/machinestate.h"
#include "game/random.h"
#include "game/spincycle.h"
#include "inputgate.h"
#include "picturelist.h"
#include "platform/soundplayer.h"
#include "playerrecords.h"
#include "task.h"

class QAction;
class QLabel;

namespace slots::machine {

// What the window needs from the outside, so tests can drive it on virtual
// time with scripted draws and recorded sounds.
struct ZelServices {
    Clock& clock;
    Random& random;
    SoundPlayer& sound;
    PlayerRecords& records;
    // Horizontal logical pixels per inch of the screen.
    std::function<int()> screenDpi;
    // Asks for the normal display mode (the exit path).
    std::function<void()> restoreDisplayMode;
    // Shows an information box; `closed` runs when the player closes it.
    std::function<void(const QString& title, const QString& text, std::function<void()> closed)> message;
    // Ends the program at once.
    std::function<void()> endProgram;
};

// What the menu entries open; set by whoever builds the other windows. An
// entry without a handler does nothing.
struct MenuHandlers {
    std::function<void()> about;
    std::function<void()> paytable;
    std::function<void()> options;
};

// Maps the font names of the layout to fonts Debian ships.
void installFontSubstitutes();

class zel final : public QMainWindow {
    Q_OBJECT
public:
    explicit zel(ZelServices services, QWidget* parent = nullptr);
    ~zel() override;

    // The window's caption before start-up replaces it.
    static QString initialCaption() { return QStringLiteral("Slots_ZEL"); }
    static QString largeFontsTitle();
    static QString largeFontsText();

    // ---- State ----
    ModZEL& globals() { return g_; }
    MachineState& state() { return m_; }
    AnimationFrames& frames() { return frames_; }
    const SpinResult& lastDraw() const { return lastDraw_; }
    bool spinRunning() const { return spinRunning_; }
    bool exited() const { return exited_; }
    // Frame address at the last entry of play_Click: tests check that it stays
    // put over many spins.
    const void* spinEntryFrame() const { return spinEntryFrame_; }

    // ---- Controls (also found by objectName) ----
    PictureButton* play(int k) const;          // 1..6
    PictureButton* payline(int k) const;       // 1..5
    MarkerPicture* lin(int k) const;           // 1..26
    QLabel* flasher(int k) const;              // 1..15
    LineSegment* Lineflash(int k) const;       // 1..6
    ReelWindow* reelWindow(int reel) const;    // Picture1..Picture5
    StripItem* reelStrip(int reel) const;      // reel1..reel5
    PictureButton* suitbet(int k) const;       // 1..4
    PictureButton* historypic(int k) const;    // 1..5
    ClockTimer* timer(const QString& name) const;
    const PictureList& linepics() const { return *linepics_; }
    const PictureList& ImageList1() const { return *imageList1_; }
    const PictureList& ImageList2() const { return *imageList2_; }
    const PictureList& imagelistcards() const { return *imagelistcards_; }
    MachineSurface* surface() const { return surface_; }

    // ---- Start-up ----
    // Runs the start-up steps. False when the screen check failed: the
    // message is up and the program ends when it is closed.
    bool Form_Load();
    bool IsScreenFontSmall();

    // ---- The spin ----
    // A play button: bet per line from the button, then the whole spin. Returns
    // at once; the spin goes on on the clock.
    void play_Click(int index);

    // ---- Exit ----
    // The close box, "&exit" and the termination signals all come here. While
    // a spin runs the request waits, in order with the held input, until the
    // spin is settled.
    void requestClose();
    void mnuexit_Click();

    void setMenuHandlers(MenuHandlers handlers) { menuHandlers_ = std::move(handlers); }

    // ---- For the features ----
    InputGate& inputGate() { return *gate_; }
    ClockScope& clockScope() { return scope_; }
    Pause pauseFor(int ms) { return pause(scope_, ms); }
    // Plays a sound when sound is on.
    void sound(int resourceId, bool loop = false);
    // PANELBANK and Lblcredit from bank.
    void showCredit();

Q_SIGNALS:
    // The play button's handler has run to its end.
    void spinSettled();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildHeader();
    void buildReels();
    void buildMarkers();
    void buildButtons();
    void buildOverlays();
    void buildGamblePanel();
    void buildTimers();
    void buildMenu();

    Task playSpin(int index);
    Task spinreel1();
    Task evaluatespin();
    Task scrollreels();
    void setStrip(int reel, int topTwips);
    void enableSpinControls(bool on);
    void exitPath();

    // ---- Hooks: handlers of features built in their own files ----
    // evaluatespin: the free-game award (three or more scatters).
    Task freeGameAward();
    // evaluatespin: what follows a free game or the spin that awarded them.
    Task freeGameContinuation();
    // Timerwincounter in free-game mode: the hold before the next free game.
    void freeGameWinCounterTick();
    void Timerwincounter_Timer();
    void Timerscatters_Timer();
    void Timer4_Timer();
    void timerwild_Timer();
    void tmrlineflash_Timer();
    void Timerrespin_Timer();
    void tmrautospin_Timer();
    void payline_Click(int index);
    void lin_MouseMove(int index, QPoint pos);
    void autoplayon_Click();
    void autoplayoff_Click();
    void COINSIN_Click();
    void notes_Click();
    void doublebutton_Click();
    void takewin_Click();
    void Btnreturn2game_Click();
    void betred_Click();
    void betblack_Click();
    void cancelbet_Click();
    void suitbet_Click(int index);
    void mnuabout_Click();
    void mnuptble_Click();
    void Mnupaylines_Click();
    void mnuplayer_Click();
    // Key preview: sees every key press of the window first. True consumes it.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    ZelServices services_;
    ClockScope scope_;
    ModZEL g_;
    MachineState m_;
    AnimationFrames frames_;
    MenuHandlers menuHandlers_;
    SpinResult lastDraw_;
    bool spinRunning_ = false;
    bool exited_ = false;
    const void* spinEntryFrame_ = nullptr;

    InputGate* gate_ = nullptr;
    MachineSurface* surface_ = nullptr;
    PictureList* linepics_ = nullptr;
    PictureList* imageList1_ = nullptr;
    PictureList* imageList2_ = nullptr;
    PictureList* imagelistcards_ = nullptr;

    std::array<PictureButton*, 7> play_{};
    std::array<PictureButton*, 6> payline_{};
    std::array<MarkerPicture*, 27> lin_{};
    std::array<QLabel*, 16> flasher_{};
    std::array<LineSegment*, 7> lineflash_{};
    std::array<ReelWindow*, 6> reel_{};
    std::array<PictureButton*, 5> suitbet_{};
    std::array<PictureButton*, 6> historypic_{};

    QLabel* Lblcredit_ = nullptr;
    QLabel* PANELBANK_ = nullptr;
    QLabel* lblwin_ = nullptr;
    QLabel* LABWIN_ = nullptr;
    QLabel* Lblcurrentwin_ = nullptr;
    QLabel* lbllast_ = nullptr;
    QLabel* LABTHISWIN_ = nullptr;
    QLabel* LABLASTBET_ = nullptr;
    QLabel* spinsleft_ = nullptr;
    QLabel* pannomoney_ = nullptr;
    QLabel* pandouble_ = nullptr;
    PictureButton* autoplayon_ = nullptr;
    PictureButton* autoplayoff_ = nullptr;
    PictureButton* COINSIN_ = nullptr;
    PictureButton* notes_ = nullptr;
    PictureButton* doublebutton_ = nullptr;
    PictureButton* takewin_ = nullptr;
    PictureButton* Btnreturn2game_ = nullptr;

    ClockTimer* tmrautospin_ = nullptr;
    ClockTimer* timerwild_ = nullptr;
    ClockTimer* Timerwincounter_ = nullptr;
    ClockTimer* Timerrespin_ = nullptr;
    ClockTimer* Timer4_ = nullptr;
    ClockTimer* Timerscatters_ = nullptr;
    ClockTimer* tmrlineflash_ = nullptr;

    QAction* mnuabout_ = nullptr;
    QAction* mnuptble_ = nullptr;
    QAction* Mnupaylines_ = nullptr;
    QAction* mnuplayer_ = nullptr;
    QAction* mnuexit_ = nullptr;

    // ---- State of the free games, roll-up hold, animations and autoplay ----
    // (zel_features.cpp)
public:
    // Whether the window's key handler sees typed characters first.
    bool keyPreview() const { return keyPreview_; }
    // Whether the one-time autoplay notice has been shown (0 not yet, -1 shown).
    int noticeshown() const { return noticeshown_; }

private:
    // A typed character with key preview on: the space bar starts a spin.
    bool Form_KeyPress(int keyAscii);
    // The rest of autoplayon_Click, after the notice box (if any) is closed.
    void startAutoplay();
    // Puts the wild frame with the multiplier badge over it into a box.
    void showBadgedWild(int cell, int frame, int badge);
    // The exit path: what a series has gathered goes into the credit first.
    void creditSeriesAtExit();

    bool keyPreview_ = true;
    int noticeshown_ = 0;
    // Ticks a free game's win has been held on screen.
    std::int16_t freeGameHold_ = 0;
    // Between the award sound and the end of the award wait the awarding
    // spin's win is in neither the credit nor the series total.
    bool awardWinPending_ = false;
    // ---- end of free games state ----

    // ---- State of the payline display ----
    // (zel_paylines.cpp)
    // Sets the end points and colour of Lineflash(1..n) to line L's path and
    // returns n (0 for no line).
    int placeLine(int line, bool forPointer);
    // The wait after a flash tick: pending events first, then 150 ms with the
    // player's input held. Plain callbacks on the window's clock scope, so a
    // window closed meanwhile leaves nothing behind.
    void lineFlashPause();
    void lineFlashPauseEnd();

    bool flashPausing_ = false; // a flash tick's pause is running
    bool flashTickOwed_ = false; // the timer fell due during that pause
    // ---- end of payline display state ----

    // ---- State of the gamble ----
    // (zel_gamble.cpp)
public:
    // Cards drawn since the window opened, 1..10 once past 5; never reset.
    std::int16_t gamblecount() const { return gamblecount_; }
    // An amount is at risk: the panel shows and a bet or TAKE WIN is awaited.
    bool gambleAtRisk() const { return gamble_.atRisk; }

private:
    struct GamblePanel {
        QLabel* risklab = nullptr;
        QLabel* lblblackred = nullptr;
        QLabel* lblsuit = nullptr;
        QLabel* piccardholder = nullptr;
        QLabel* gamblewin = nullptr;
        QLabel* gamblelose = nullptr;
        PictureButton* betred = nullptr;
        PictureButton* betblack = nullptr;
        PictureButton* cancelbet = nullptr;
    };
    const GamblePanel& gamblePanel();
    void placeBet(GambleBet bet, int winSound, int lossSound);
    Task gambleLost(int lossSound);
    void showStakeLabels();
    void slideResult(QLabel* picture);
    void moveInPanel(QWidget* w, int leftTwips, int topTwips);
    void leaveGamble();
    // The exit path: an amount still at risk goes into the credit first.
    void collectGambleOnExit();

    GamblePanel gamblePanel_;
    GambleSession gamble_;
    std::int16_t gamblecount_ = 0;
    bool gambleLosing_ = false;   // the pause after a lost bet
    // What the gamble turned off besides the spin controls, given back after.
    bool autoplayonWasEnabled_ = true;
    bool paylinesMenuWasEnabled_ = true;
    // ---- end of gamble state ----
};

} // namespace slots::machine
