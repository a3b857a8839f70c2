// The move and capture sounds.
#include "platform/sound_port.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"

void GoEditor::PlayMoveSound()
{
    // Steps closer than this to the last sound stay silent, so fast stepping plays one sound.
    constexpr std::uint32_t kQuietMs = 200;
    if (!soundOn)
        return;
    const Node* node = GetCurrentNode();
    const Property* move = node ? node->FindMove() : nullptr;
    const auto* point = move ? dynamic_cast<const PointValue*>(move->value.get()) : nullptr;
    if (!point || !InBounds(point->x, point->y))
        return; // no move, or a pass
    const std::uint32_t now = TickCountMs();
    // Unsigned subtraction keeps the gap right when the tick count wraps: last 0xFFFFFFF0 and now
    // 50 give 66.
    if (static_cast<std::uint32_t>(now - lastSoundTime) <= kQuietMs)
        return;
    const Options& options = Options::Global();
    // lastCaptured picks the file: 0 the move sound, 1 to 3 the small capture sound, more the
    // large one.
    const std::wstring& file = lastCaptured == 0   ? options.MoveSoundFile
                               : lastCaptured <= 3 ? options.deadStoneSoundFile3
                                                   : options.deadStoneSoundFile5;
    if (ISoundPort* port = GetSoundPort())
        port->PlaySoundFile(file);
    // Stamped even without a port, so the quiet time also follows a step that played nothing.
    lastSoundTime = now;
}
