// Client packets of mixed groups, decoded and dispatched to a no-op handler
// (every slot bound), and decoded for the scripts into their static records.
// Goal: 10 million packets a second on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackTable.h"
#include "GameLogic/ClientPack/ServerPacketParse.h"
#include "ShareDefine/PythonPacketParse.h"

namespace
{
struct Packet
{
    std::string Text;
    const BYTE* Data() const { return reinterpret_cast<const BYTE*>(Text.data()); }
    int32_t Length() const { return static_cast<int32_t>(Text.size()); }
};

Packet Make(std::initializer_list<int> head, int zeros, const std::string& tail = {})
{
    Packet p;
    for (int b : head)
        p.Text += static_cast<char>(b);
    p.Text.append(static_cast<size_t>(zeros), '\0');
    p.Text += tail;
    return p;
}

// What a playing client sends most: moves, attacks, skills, item use, talk,
// NPC talk, a pet order, a login now and then.
std::vector<Packet> Mix()
{
    return {
        Make({5, 1}, 12),                            // move, 14 bytes
        Make({5, 2}, 9),                             // stop
        Make({6, 1}, 9),                             // attack
        Make({6, 2}, 6),                             // skill
        Make({6, 3}, 11),                            // skill on a target
        Make({7, 2}, 1),                             // use an item
        Make({7, 8}, 6),                             // drag an item
        Make({8, 1}, 8),                             // NPC talk
        Make({9, 11}, 0),                            // head only
        Make({2, 1, 20, 0}, 0, "hello everyone here!"), // chat line with its text
        Make({22, 10}, 13),                          // pet skill
        Make({3, 2}, 1),                             // sit
        Make({1, 36}, 279),                          // access login, the largest fixed
        Make({25, 9, 4}, 16),                        // labels, a counted list
    };
}

// Every packet of the mix is one its record takes whole.
bool AllRead(const std::vector<Packet>& mix)
{
    for (const Packet& p : mix)
    {
        const int slot = ClientPackTable::SlotOf(p.Data()[0], p.Data()[1]);
        if (slot < 0 || ClientPackTable::Row(slot).ReadStatic(p.Data(), p.Length()) != p.Length())
            return false;
    }
    return true;
}

void BM_DispatchMixed(benchmark::State& state)
{
    ServerPacketParse parse;
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
        parse.Slot(slot) = [](int32_t, const void* record) { benchmark::DoNotOptimize(record); };
    const std::vector<Packet> mix = Mix();
    if (!AllRead(mix))
        state.SkipWithError("a packet of the mix does not read");
    size_t i = 0;
    for (auto _ : state)
    {
        const Packet& p = mix[i];
        i = i + 1 == mix.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(
            parse.OnRecvPacket(1, 2, p.Data(), p.Length()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchMixed);

void BM_DecodeMixedForScripts(benchmark::State& state)
{
    ClientPackCatalogue::RegisterReaders();
    PythonPacketParse parse;
    const std::vector<Packet> mix = Mix();
    size_t i = 0;
    for (auto _ : state)
    {
        const Packet& p = mix[i];
        i = i + 1 == mix.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(parse.OnRecvPacket(1, p.Data(), p.Length()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeMixedForScripts);
} // namespace
