#pragma once
// The interface modes: what the key read in a main-loop pass answers. The
// session looks at and sets some of them through its host; the client keeps
// the current one (client/interface_mode.h).

enum InterfaceMode {
    NORMAL = 0,
    VIEW_INV = 1,
    VIEW_BANK = 2,
    USE = 3,
    USEDIR = 4,
    READY = 5,
    TALK = 6,
    GET = 7,
    QUIT = 8,
    DROP2 = 9,
    DROPALL = 10,
    DROPALL2 = 11,
    DROPALL3 = 12,
    LOOK = 13,
    BUY = 14,
    SELL = 15,
    MAKE = 16,
    CHAT = 17,
    ACTIVATE = 18,
    CASTDIR = 19,
    SEARCH = 20,
    LEVEL_UP = 21,
    BIND_KEY = 22,
    OPEN = 23,
    FORCEUSEDIR = 24,
    NPCTALK = 25,
    ABILITY = 26,
    CCAST = 27,
    CAST = 28,
    EXIT_MOUNT = 29,
    FIRE = 30,
    HELP = 31,
    KEYS = 32,
    BOOK = 33,
    MAKE_CHOOSE_MAT = 34,
    VORQMENU = 35,
    OPTIONS = 36,
    VOLUME = 37,
    RESOLUTION = 38,
    BOXCOLOURS = 39,
    GETLIST = 40,
    GETONE = 41,
    MAP = 42,
    BIND_HOTBAR = 43
};

// The menus occupy the modes VORQMENU to BOXCOLOURS.
inline bool is_menu_mode(int mode) { return mode >= VORQMENU && mode <= BOXCOLOURS; }
