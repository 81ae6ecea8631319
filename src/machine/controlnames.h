#pragma once
// The machine window's controls by their layout names. Every control keeps its
// layout name as its Qt objectName (tests and the accessibility tree find it
// by that); the code calls it by the member in the middle column. Arrays of
// controls are named "<name>_<index>" (play_3 for play(3)).
//
//  layout name        member                     handler
//  ---------------    -----------------------    ---------------------------
//  zel                MachineWindow itself       start(), requestClose()
//  play_1..6          betButtons_[k]             onBetButton(k)
//  payline_1..5       lineButtons_[k]            onLineButton(k)
//  lin_1..26          markers_[k]                onMarkerPointed(k)
//  flasher_1..15      highlightBoxes_[cell]
//  Lineflash_1..6     lineSegments_[k]
//  Picture1..5        reelWindows_[reel]
//  reel1..5           reelWindows_[reel]->strip()
//  Lblcredit          creditDollarsLabel_
//  PANELBANK          creditCentsLabel_
//  lblwin             winDollarsLabel_
//  LABWIN             winLabel_
//  Lblcurrentwin      freeGameWinLabel_
//  lbllast            lastBetLabel_
//  LABTHISWIN         thisWinCaption_
//  LABLASTBET         lastBetCaption_
//  spinsleft          freeGamesLabel_
//  pannomoney         noCreditPanel_
//  autoplayon         autoplayOnButton_          onAutoplayOn()
//  autoplayoff        autoplayOffButton_         onAutoplayOff()
//  COINSIN            coinButton_                onCoinInserted()
//  notes              noteButton_                onNoteInserted()
//  doublebutton       doubleUpButton_            onDoubleUp()
//  takewin            takeWinButton_             onTakeWin()
//  Btnreturn2game     returnToGameButton_        onReturnToGame()
//  pandouble          gamble_.panel
//  risklab            gamble_.riskLabel
//  lblblackred        gamble_.colourWinLabel
//  lblsuit            gamble_.suitWinLabel
//  piccardholder      gamble_.card
//  gamblewin          gamble_.winBanner
//  gamblelose         gamble_.loseBanner
//  betred             gamble_.redButton          onBetRed()
//  betblack           gamble_.blackButton        onBetBlack()
//  cancelbet          gamble_.takeWinButton      onGambleTakeWin()
//  suitbet_1..4       gamble_.suitButtons[k]     onSuitBet(k)
//  historypic_1..5    gamble_.historyButtons[k]
//  Lblpasthistory     (a caption only)
//  tmrautospin        autoplayTimer_             onAutoplayTick()
//  timerwild          freeGameWildTimer_         onFreeGameWildTick()
//  Timerwincounter    winCounterTimer_           onWinCounterTick()
//  Timerrespin        nextFreeGameTimer_         onNextFreeGameTick()
//  Timer4             wildTimer_                 onWildTick()
//  Timerscatters      scatterTimer_              onScatterTick()
//  tmrlineflash       lineFlashTimer_            onLineFlashTick()
//  mnuabout           aboutEntry_                onAboutEntry()
//  mnuptble           payTableEntry_             onPayTableEntry()
//  Mnupaylines        paylinesEntry_             onPaylinesEntry()
//  mnuplayer          optionsEntry_              onOptionsEntry()
//  mnuexit            exitEntry_                 onExitEntry()
//  linepics           markerPictures_
//  ImageList1         scatterFrames_
//  ImageList2         wildFrames_
//  imagelistcards     cardPictures_

namespace slots::machine::names {

inline constexpr char kWindow[] = "zel";
inline constexpr char kBetButton[] = "play_%1";
inline constexpr char kLineButton[] = "payline_%1";
inline constexpr char kMarker[] = "lin_%1";
inline constexpr char kHighlightBox[] = "flasher_%1";
inline constexpr char kLineSegment[] = "Lineflash_%1";
inline constexpr char kReelWindow[] = "Picture%1";
inline constexpr char kReelStrip[] = "reel%1";
inline constexpr char kCreditDollars[] = "Lblcredit";
inline constexpr char kCreditCents[] = "PANELBANK";
inline constexpr char kWinDollars[] = "lblwin";
inline constexpr char kWin[] = "LABWIN";
inline constexpr char kFreeGameWin[] = "Lblcurrentwin";
inline constexpr char kLastBet[] = "lbllast";
inline constexpr char kThisWinCaption[] = "LABTHISWIN";
inline constexpr char kLastBetCaption[] = "LABLASTBET";
inline constexpr char kFreeGames[] = "spinsleft";
inline constexpr char kNoCreditPanel[] = "pannomoney";
inline constexpr char kAutoplayOn[] = "autoplayon";
inline constexpr char kAutoplayOff[] = "autoplayoff";
inline constexpr char kCoinButton[] = "COINSIN";
inline constexpr char kNoteButton[] = "notes";
inline constexpr char kDoubleUp[] = "doublebutton";
inline constexpr char kTakeWin[] = "takewin";
inline constexpr char kReturnToGame[] = "Btnreturn2game";
inline constexpr char kGamblePanel[] = "pandouble";
inline constexpr char kRisk[] = "risklab";
inline constexpr char kColourWin[] = "lblblackred";
inline constexpr char kSuitWin[] = "lblsuit";
inline constexpr char kCard[] = "piccardholder";
inline constexpr char kWinBanner[] = "gamblewin";
inline constexpr char kLoseBanner[] = "gamblelose";
inline constexpr char kRed[] = "betred";
inline constexpr char kBlack[] = "betblack";
inline constexpr char kGambleTakeWin[] = "cancelbet";
inline constexpr char kSuitButton[] = "suitbet_%1";
inline constexpr char kHistoryButton[] = "historypic_%1";
inline constexpr char kHistoryCaption[] = "Lblpasthistory";
inline constexpr char kAutoplayTimer[] = "tmrautospin";
inline constexpr char kFreeGameWildTimer[] = "timerwild";
inline constexpr char kWinCounterTimer[] = "Timerwincounter";
inline constexpr char kNextFreeGameTimer[] = "Timerrespin";
inline constexpr char kWildTimer[] = "Timer4";
inline constexpr char kScatterTimer[] = "Timerscatters";
inline constexpr char kLineFlashTimer[] = "tmrlineflash";
inline constexpr char kAboutEntry[] = "mnuabout";
inline constexpr char kPayTableEntry[] = "mnuptble";
inline constexpr char kPaylinesEntry[] = "Mnupaylines";
inline constexpr char kOptionsEntry[] = "mnuplayer";
inline constexpr char kExitEntry[] = "mnuexit";
inline constexpr char kMarkerPictures[] = "linepics";
inline constexpr char kScatterFrames[] = "ImageList1";
inline constexpr char kWildFrames[] = "ImageList2";
inline constexpr char kCardPictures[] = "imagelistcards";

} // namespace slots::machine::names
