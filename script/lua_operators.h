#pragma once
// The client scripts' integer operators on top of stock Lua 5.1: two-operand
// `|`, `&`, `^^` (exclusive or), `<<`, `>>`, `\` (integer division), one-operand
// `~` and `!=` for `~=`. A chunk is rewritten before Lua compiles it: every
// use of one of these operators becomes a call of one of the runtime functions
// below, with the operands' text left as it stands. Nothing is inserted or
// removed across a line break, so every token stays on its line and Lua's
// messages name the script's own lines.
//
// `|`, `&` and `^^` bind like `+` and `-`; `<<`, `>>` and `\` like `*`, `/`
// and `%`; all are left-associative; `~` binds like unary minus.
#include <string>

// The globals the rewritten chunks call (set by open_integer_operators).
#define TESK_LUA_OR "__bit_or"
#define TESK_LUA_AND "__bit_and"
#define TESK_LUA_XOR "__bit_xor"
#define TESK_LUA_SHL "__bit_shl"
#define TESK_LUA_SHR "__bit_shr"
#define TESK_LUA_NOT "__bit_not"
#define TESK_LUA_INTDIV "__int_div"

struct OperatorTranslation {
    bool ok = true;
    std::string code;   // the chunk to compile (the input itself when unchanged)
    std::string error;  // when !ok: "<chunk>:<line>: <message>", as Lua words it
};

// Rewrites `source`; `chunk_name` is the name Lua is given for it ("@file",
// "=name" or the text itself) and is used only in the error message. A chunk
// that uses none of the new tokens, a precompiled chunk and a chunk the lexer
// cannot read come back unchanged (Lua then reports its own errors).
OperatorTranslation translate_operators(const std::string& source,
                                        const std::string& chunk_name);

// Lua's short form of a chunk name for messages ("file.lua", [string "..."]).
std::string lua_chunk_id(const std::string& chunk_name);
