/*
 * Runs the room's side of a played game. StartPlay asks the setup dialog, stops whatever was
 * running, fills the controller's GameSetup and picks a human or an engine for each colour. The
 * observer and the human players then call the Queue methods from whichever thread they run on,
 * and each call pushes a CRoomEvent under eventLock. DrainEvents runs on the room timer: it takes
 * the whole queue and hands each event to HandleEvent, which appends moves or setup nodes to the
 * room's record, updates the side to move, starts a fresh record or posts the game-over box.
 * OnPlayClick passes a click to the controller only when a human is to move.
 */
#include "study/room/room_play.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/chinese_converter.h"
#include "study/data/positions/position_store.h"
#include "study/room/opening_book.h"
#include "study/room/room_core.h"

namespace {

constexpr int kPlayStartSound = 20727;
constexpr int kBig5CodePage = 950;
constexpr int kUtf8CodePage = 65001;

// A player's name as the controller keeps it: GB bytes.
std::string GbName(const std::wstring& name)
{
    // Outside a Big5 OEM build and the traditional Chinese interface, the wide name goes straight
    // to the GB code page. Otherwise it is first encoded as Big5 and then converted, so the
    // controller gets GB bytes either way.
    if (theOemIsBig5 != 1 && UiLanguage != kUiTraditionalChinese)
        return platform::WideToBytes(name, kGbCodePage);
    std::string gb;
    Big5ToGb(platform::WideToBytes(name, kBig5CodePage), gb);
    return gb;
}

// One side of the game: a human at the board, or the engine with the panel's settings and, when
// its book flag is set, a book of its own over the whole-board library.
CGamePlayer* ChoosePlayer(const PlayerPanelValues& panel, int colour, CGnuGoPlayer& engine, CHumanPlayer& human,
                          std::unique_ptr<IOpeningBook>& book)
{
    // The engine lets go of its book before the book is destroyed, so it never points at a freed
    // book. Both are cleared even for a human side, so no book from an earlier game stays on that
    // colour's engine.
    engine.SetOpeningBook(nullptr);
    book.reset();
    // Index 0 is the human; any other index sets up the engine.
    if (panel.typeIndex == 0)
        return &human;
    engine.settings.enginePath = platform::WideToBytes(panel.path, kUtf8CodePage);
    engine.settings.colour = colour;
    engine.settings.level = panel.level;
    engine.settings.useBook = panel.useBook;
    if (panel.useBook) {
        // The room's unique_ptr owns the book and the engine gets only the raw pointer, so the
        // book lives until the next ChoosePlayer call for this colour.
        book = std::make_unique<CLibraryOpeningBook>(theGfpStore, theGfpStatStore);
        engine.SetOpeningBook(book.get());
    }
    return &engine;
}

} // namespace

// Each observer call only queues an event, because it may arrive on an engine's thread; the record
// changes only when DrainEvents runs. With a null room the news is dropped.
void CRoomObserver::NewGame(const RuleSettings& rules)
{
    if (room)
        room->QueueNewGame(rules);
}

void CRoomObserver::Stop()
{
    if (room)
        room->QueueStop();
}

void CRoomObserver::PlayMove(const CMove& move)
{
    if (room)
        room->QueueMove(move);
}

void CRoomObserver::SetPosition(const CBoard& board, int side)
{
    if (room)
        room->QueueSetPosition(board, side);
}

// Only the request is queued; the move itself comes later through OnPlayClick.
void CHumanPlayer::RequestMove()
{
    if (room)
        room->QueueMoveRequest(colour);
}

void CRoomCore::Queue(std::unique_ptr<CRoomEvent> event)
{
    // The lock guards eventQueue against the swap in DrainEvents; the queue takes ownership of the
    // event.
    eventLock.Enter();
    eventQueue.push_back(std::move(event));
    eventLock.Leave();
}

void CRoomCore::QueueNewGame(const RuleSettings& rules)
{
    auto event = std::make_unique<CRoomEvent>();
    event->kind = CRoomEvent::NewGame;
    event->rules = rules;
    Queue(std::move(event));
}

void CRoomCore::QueueStop()
{
    auto event = std::make_unique<CRoomEvent>();
    // The controller's stop news becomes the game-over box at the next drain.
    event->kind = CRoomEvent::GameOver;
    Queue(std::move(event));
}

void CRoomCore::QueueMove(const CMove& move)
{
    auto event = std::make_unique<CRoomEvent>();
    event->kind = CRoomEvent::MovePlayed;
    event->move = move;
    Queue(std::move(event));
}

void CRoomCore::QueueSetPosition(const CBoard& position, int side)
{
    auto event = std::make_unique<CRoomEvent>();
    event->kind = CRoomEvent::PositionSet;
    event->position = position;
    event->side = side;
    Queue(std::move(event));
}

void CRoomCore::QueueMoveRequest(int colour)
{
    auto event = std::make_unique<CRoomEvent>();
    event->kind = CRoomEvent::MoveRequested;
    // The requested colour travels in the event's side field.
    event->side = colour;
    Queue(std::move(event));
}

void CRoomCore::StartPlay()
{
    const RuleSettings current = controller.GetSetup().rules;
    GameSetupValues values;
    // ruleType counts from 1 and the dialog index from 0: ruleType 2 shows as index 1, and the
    // setup below adds the 1 back.
    values.ruleIndex = current.ruleType - 1;
    values.komi = current.komi;
    values.handicap = current.handicap;
    // A size of zero or less is offered as 19.
    values.boardSize = current.boardSize <= 0 ? 19 : current.boardSize;
    values.blind = current.blind;
    // A cancelled dialog leaves the mode, edit mode and timers as they were.
    if (!dialogs.GameSetup(values))
        return;
    // A finished game is the room's record: it is not dropped without the question.
    if (!SaveModified())
        return;
    // Stopped whatever the mode: the engines must be idle before their books are replaced.
    StopGame();
    NewStudyGame();
    // The drain timer starts before the controller does, so events queued by the game's first news
    // are picked up.
    view.StartRoomTimer(kEventDrainTimer, kEventDrainPeriodMs);
    // Clicks must reach the game, not add stones to a position the controller does not have.
    editMode = EditAlternateMoves;
    board.selectionMode = 0;

    GameSetup setup;
    // The panel's index 0 (human) becomes type 2 and an engine becomes type 1; OnPlayClick and
    // EngineFailures read these codes.
    setup.blackType = values.black.typeIndex == 0 ? 2 : 1;
    setup.blackName = GbName(values.black.name);
    setup.whiteType = values.white.typeIndex == 0 ? 2 : 1;
    setup.whiteName = GbName(values.white.name);
    setup.rules.ruleType = values.ruleIndex + 1;
    setup.rules.komi = values.komi;
    setup.rules.handicap = values.handicap;
    setup.rules.boardSize = values.boardSize;
    setup.rules.blind = values.blind;
    board.hideStones = values.blind;

    // Colour 1 is Black and 2 is White.
    CGamePlayer* black = ChoosePlayer(values.black, 1, blackEngine, blackHuman, blackBook);
    CGamePlayer* white = ChoosePlayer(values.white, 2, whiteEngine, whiteHuman, whiteBook);
    controller.Start(setup, black, white);
    // The observer is added before NewGame so that the NewGame news and the first moves reach the
    // room's queue.
    controller.AddObserver(&observer);
    roomMode = RoomModePlaying;
    controller.NewGame();
    // An engine that did not start would fail only when asked for its first move, after the
    // user's: the game ends now, and the box says why.
    if (!EngineFailures().empty())
        controller.EndGame();

    // The start sound plays only when stone sounds are on and this room is the active one.
    if (theStudySettings.StoneSound == 1 && host.IsActiveRoom())
        host.PlaySoundResource(kPlayStartSound, false);
    if (host.IsActiveRoom())
        host.ShowRoomTree(IsTreeShown());
    host.PostTitleChanged();
}

bool CRoomCore::OnPlayClick(int point)
{
    // Gets its result from the controller alone: true only when OnMove returns 1.
    if (!controller.IsPlaying())
        return false;
    const GameSetup setup = controller.GetSetup();
    // The room's side to move can lag until the next drain, but the controller still refuses a
    // move that is out of turn.
    const int side = GetSideToMove();
    if ((side == 1 && setup.blackType == 2) || (side == 2 && setup.whiteType == 2))
        return controller.OnMove(CMove(side, point)) == 1;
    return false;
}

void CRoomCore::DrainEvents()
{
    // The events are handled after the lock is left: a handler may ask the controller, whose
    // mutex an engine thread holds while it waits here to queue its move.
    std::vector<std::unique_ptr<CRoomEvent>> events;
    eventLock.Enter();
    // The swap empties the shared queue. Events queued while these are handled wait for the next
    // drain.
    events.swap(eventQueue);
    eventLock.Leave();
    for (const auto& event : events)
        HandleEvent(*event);
}

void CRoomCore::HandleEvent(const CRoomEvent& event)
{
    switch (event.kind) {
    case CRoomEvent::MovePlayed: AddPlayedMove(event.move); break;
    case CRoomEvent::PositionSet: AddSetupNode(event.position, event.side); break;
    case CRoomEvent::MoveRequested:
        // NextSide changes, and the title is reposted, only when the requested colour differs, so
        // a repeated request posts nothing.
        if (CGameNode* node = GetCurrentNode(); node && node->NextSide != event.side) {
            node->NextSide = event.side;
            host.PostTitleChanged();
        }
        break;
    // The text lists the engine failures; it is empty when no engine reported an error.
    case CRoomEvent::GameOver: view.PostGameOver(EngineFailures()); break;
    // A NewGame event replaces the record with a fresh one for the new rules.
    case CRoomEvent::NewGame: StartPlayRecord(event.rules); break;
    default: break;
    }
}

std::wstring CRoomCore::EngineFailures() const
{
    const GameSetup setup = controller.GetSetup();
    std::wstring text;
    for (const auto& [type, engine] :
         {std::pair{setup.blackType, &blackEngine}, std::pair{setup.whiteType, &whiteEngine}}) {
        // Only sides of type 1 (engines) are asked. Each error is converted from UTF-8 and the
        // errors are joined by CRLF: two failures give "A\r\nB", and none gives an empty string.
        const std::string error = type == 1 ? engine->GetErrorText() : std::string();
        if (error.empty())
            continue;
        if (!text.empty())
            text += L"\r\n";
        text += platform::BytesToWide(error, kUtf8CodePage);
    }
    return text;
}

bool CRoomCore::AddPlayedMove(const CMove& move)
{
    // The event's colour, not the room's side to move: the two records must not drift apart.
    const CGameNode* current = GetCurrentNode();
    // Refused when there is no node to extend or the move is not valid.
    if (current == nullptr || !move.IsValid())
        return false;
    auto node = std::make_unique<CGameNode>();
    node->Move = move;
    node->Position = current->Position;
    // The parent's position is copied and the move is played on the copy, collecting captures. If
    // the move fails there, the node is discarded and the record is unchanged.
    if (!PlayMoveOnBoard(node->Position, move, node->Captured))
        return false;
    node->BlackLost = current->BlackLost;
    node->WhiteLost = current->WhiteLost;
    const int captured = static_cast<int>(node->Captured.size());
    (move.colour == 1 ? node->WhiteLost : node->BlackLost) += captured;
    node->ParentId = current->Id;
    // The next side is the mover's opponent, taken from the event's colour.
    node->NextSide = move.colour == 1 ? 2 : 1;
    if (!record.Nodes.Add(node))
        return false;
    SetModified();
    // The node just added is the last one in Nodes, so the room moves onto it.
    GotoNode(record.Nodes.At(record.Nodes.Count() - 1)->Id);
    return true;
}

void CRoomCore::StartPlayRecord(const RuleSettings& rules)
{
    ClearGame();
    record.Nodes.Clear();
    // A size of zero or less becomes 19, as in StartPlay.
    const int size = rules.boardSize <= 0 ? 19 : rules.boardSize;
    record.Info.BoardWidth = static_cast<std::int16_t>(size);
    record.Info.BoardHeight = static_cast<std::int16_t>(size);
    // With handicap stones no empty root is made. The root comes from a later setup node, which
    // AddSetupNode adds with no parent.
    if (rules.handicap <= 0) {
        auto root = std::make_unique<CGameNode>();
        root->FreshBoard = 1;
        root->NextSide = 1;
        root->Position = CBoard(size, size);
        record.Nodes.Add(root);
    }
    RefreshTree();
    RefreshGameInfoPane();
    GotoNode(0);
}

int CRoomCore::AddSetupNode(const CBoard& position, int side)
{
    const CGameNode* current = GetCurrentNode();
    // Returns 0 while trying, or when the current node already has children, so a setup node is
    // never placed below a move.
    if (trying || (current && !current->Children.empty()))
        return 0;
    auto node = std::make_unique<CGameNode>();
    node->FreshBoard = 1;
    node->Position = position;
    // AddBlack and AddWhite list every stone of the position, not just the stones that differ from
    // the parent.
    position.GetPoints(1, node->AddBlack);
    position.GetPoints(2, node->AddWhite);
    node->NextSide = side;
    // A parent id of -1 makes the node the root when the record has no current node.
    node->ParentId = current ? current->Id : -1;
    if (!record.Nodes.Add(node))
        return 0;
    SetModified();
    RefreshTree();
    GotoNode(record.Nodes.At(record.Nodes.Count() - 1)->Id);
    return 1;
}

void CRoomCore::EditRules()
{
    RuleSettings rules = controller.GetSetup().rules;
    RulesValues values;
    values.ruleIndex = rules.ruleType - 1;
    values.komi = rules.komi;
    if (!dialogs.Rules(values))
        return;
    rules.ruleType = values.ruleIndex + 1;
    rules.komi = values.komi;
    controller.SetRules(rules);
    // Without the save box only the controller changes.
    if (!values.saveAsDefault)
        return;
    theRuleSettings.ruleType = rules.ruleType;
    theRuleSettings.komi = rules.komi;
    // The folder is created first, then the global defaults are written to custom\rule.ini under
    // the data root.
    const std::string folder = platform::DataRoot() + "custom";
    platform::CreateFolders(folder);
    WriteRuleSettings(folder + "\\rule.ini", theRuleSettings);
}
