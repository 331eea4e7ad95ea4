#pragma once
// One game with one client, from the welcome to the client's leaving: the
// login, the data-file synchronisation, the pack, the level and then the
// main loop that answers moves and chat and lets time and creatures move.
#include <random>
#include <string>
#include <vector>

#include "tools/localserver/combat.h"
#include "tools/localserver/ground.h"
#include "tools/localserver/inventory.h"
#include "tools/localserver/level.h"
#include "tools/localserver/login.h"
#include "tools/localserver/server_log.h"
#include "tools/localserver/trade.h"
#include "tools/localserver/view.h"
#include "tools/localserver/world.h"
#include "tools/serverlink/server_connection.h"

struct SessionTimes {
    int poll_ms = 20;          // longest wait for a message in one pass
    int wander_ms = 900;       // creatures try a step this often
    int clock_ms = 2000;       // one game minute
    int time_report_ms = 60000;  // the time of day is sent this often
    int idle_limit_ms = 120000;  // a client silent this long has gone
};

class Session {
public:
    // The data files are read from `data_folder` (the server's own copy).
    Session(ServerConnection& connection, ServerLog& log, const DemoLevel& level,
            std::string data_folder, SessionTimes times = SessionTimes(), unsigned seed = 1);

    // Runs until the client leaves. 0 when it left (quit message or closed
    // connection), 1 when the login or a dialogue broke or it fell silent.
    int run();

    const World& world() const { return world_; }

private:
    bool login();
    // Handles one client message; false when the game is over.
    bool handle(const std::string& message);
    bool sync_data(const std::string& checksum_line);
    bool send_pack();
    // One "h" transfer: group 0 the inventory, 1 the bank.
    bool send_items(int group, const std::vector<PackEntry>& pack);
    bool send_level(bool transfer);
    // Sends a trade's answer, logs it and sends the pack and the vault again
    // when it asks for that.
    bool send_trade(const TradeAnswer& answer);
    bool send(const std::string& message);
    // Sends the replies in order; false when a send failed.
    bool send_all(const std::vector<std::string>& replies);
    // Logs the answer's lines and sends its replies; false when a send failed.
    bool answer(const CombatAnswer& a);
    void tick(long long now_ms);
    // Sends the changes of the creatures in the character's view since the
    // client's list was last brought in step.
    bool sync_creature_list();

    ServerConnection& c_;
    ServerLog& log_;
    const DemoLevel& level_;
    std::string folder_;
    SessionTimes times_;
    std::mt19937 random_;
    World world_;
    Ground ground_{world_};
    Trade trade_{world_, ground_.carried};
    Character who_;
    Combat combat_{world_, who_};
    std::vector<ListedCreature> listed_;  // the client's list of creatures in view
    bool in_level_ = false;
    bool welcomed_ = false;
    bool broken_ = false;
    long long last_message_ms_ = 0, last_wander_ms_ = 0, last_clock_ms_ = 0, last_time_ms_ = 0;
};
