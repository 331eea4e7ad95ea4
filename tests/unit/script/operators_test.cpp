// The integer operators as scripts see them: each expression of the table is
// compiled through the operator pass and run in a fresh interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <lua.hpp>

#include "script/lua_extension.h"
#include "script/lua_operators.h"

namespace {

struct Interpreter {
    lua_State* L = luaL_newstate();
    Interpreter() {
        luaL_openlibs(L);
        open_integer_operators(L);
    }
    ~Interpreter() { lua_close(L); }

    // The value of `expression` as text ("7", "true", "x"), or "error: <message>".
    std::string eval(const std::string& expression) {
        const std::string chunk =
            "T = setmetatable({}, {__or = function(a, b) return 'or' end,"
            " __and = function(a, b) return 'and' end, __xor = function(a, b) return 'xor' end,"
            " __shl = function(a, b) return 'shl' end, __shr = function(a, b) return 'shr' end,"
            " __not = function(a) return 'not' end, __intdiv = function(a, b) return 'intdiv' end})\n"
            "return " + expression;
        if (load_translated(L, chunk, "=expr") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string m = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return m;
        }
        std::string v;
        if (lua_isboolean(L, -1))
            v = lua_toboolean(L, -1) ? "true" : "false";
        else if (lua_type(L, -1) == LUA_TNUMBER)
            v = std::to_string(static_cast<long long>(lua_tonumber(L, -1)));
        else
            v = lua_tostring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

struct Case {
    const char* expression;
    const char* value;
};

const Case cases[] = {
    // the operations
    {"12 | 3", "15"},
    {"12 & 6", "4"},
    {"12 ^^ 6", "10"},
    {"1 << 4", "16"},
    {"256 >> 4", "16"},
    {"7 \\ 2", "3"},
    {"~0", "-1"},
    {"~5", "-6"},
    // operands rounded to the nearest integer, then to signed 32 bits
    {"2.6 | 0", "3"},
    {"2.4 | 0", "2"},
    {"-2.6 | 0", "-3"},
    {"7.6 \\ 2", "4"},
    {"4294967295 | 0", "-1"},
    {"2147483648 | 0", "-2147483648"},
    {"4294967296 + 5 | 0", "5"},
    {"1 << 31", "-2147483648"},
    {"(0/0) | 0", "0"},
    {"(1/0) & -1", "0"},
    {"'12' | 1", "13"},
    // >> keeps the sign; shift counts are taken modulo 32
    {"-16 >> 2", "-4"},
    {"-1 >> 31", "-1"},
    {"-2147483648 >> 31", "-1"},
    {"1 << 32", "1"},
    {"1 << 33", "2"},
    {"8 >> 32", "8"},
    {"1 << -1", "-2147483648"},
    {"-8 >> 65", "-4"},
    // negative operands of \ : the floor of the quotient
    {"-7 \\ 2", "-4"},
    {"7 \\ -2", "-4"},
    {"-7 \\ -2", "3"},
    {"-8 \\ 2", "-4"},
    {"-1 & 255", "255"},
    {"-2147483648 \\ -1", "2147483648"},
    {"0 \\ -5", "0"},
    // precedence: | & ^^ like + -, << >> \ like * / %
    {"1 + 2 | 4", "7"},
    {"1 | 2 * 4", "9"},
    {"2 * 3 << 1", "12"},
    {"1 << 2 + 1", "5"},
    {"8 | 1 - 1", "8"},
    {"6 & 3 == 2", "true"},
    {"1 .. 2 | 4", "16"},
    {"-1 >> 28", "-1"},
    {"~1 + 1", "-1"},
    {"~2 ^ 2", "-5"},
    {"2 ^^ 3 ^ 2", "11"},
    {"#'abc' << 1", "6"},
    {"1 < 2 | 4 and 9 \\ 2", "4"},
    {"(1 | 2) * 3", "9"},
    {"math.max(1 | 8, 2) & 12", "8"},
    {"({5 | 2})[1]", "7"},
    // all left-associative
    {"16 >> 2 >> 1", "2"},
    {"100 \\ 10 \\ 3", "3"},
    {"1 | 2 ^^ 3", "0"},
    {"8 | 7 & 3", "3"},
    {"1 << 3 \\ 2", "4"},
    {"~~5", "5"},
    {"- ~5", "6"},
    // != is ~=
    {"1 != 2", "true"},
    {"1 != 1", "false"},
    {"'a' != 'a'", "false"},
    {"not 1 != 2", "true"},
    // other types: the metamethods of either operand, else an error
    {"T | 1", "or"},
    {"1 | T", "or"},
    {"T & T", "and"},
    {"T ^^ 1", "xor"},
    {"T << 1", "shl"},
    {"1 >> T", "shr"},
    {"~T", "not"},
    {"T \\ 2", "intdiv"},
    {"{} | 1", "error: expr:2: attempt to perform bitwise operation on a table value"},
    {"1 & nil", "error: expr:2: attempt to perform bitwise operation on a nil value"},
    {"~true", "error: expr:2: attempt to perform bitwise operation on a boolean value"},
    {"'x' \\ 2", "error: expr:2: attempt to perform integer division on a string value"},
    {"1 \\ 0", "error: expr:2: attempt to perform integer division by zero"},
    {"1 \\ 0.4", "error: expr:2: attempt to perform integer division by zero"},
};

TEST(IntegerOperators, TableOfExpressions) {
    Interpreter lua;
    for (const Case& c : cases) EXPECT_EQ(lua.eval(c.expression), c.value) << c.expression;
}

// Chunks with none of the new tokens: the pass gives them back byte for byte,
// whatever look like the operators inside strings and comments.
TEST(OperatorPass, ChunksWithoutNewTokensPassUnchanged) {
    const char* const chunks[] = {
        "",
        "local a = 1\r\nreturn a ~= 2\n",
        "print('a | b & c << d >> e \\\\ f ~ g != h ^^ i')",
        "x = \"quote \\\" | still a string\" .. 'and \\' & this'",
        "s = [[ a | b\n << c ]] .. [==[ ]] ~ ]=] \\ ]==]",
        "-- a | b & c\nreturn 1 -- ~x\n",
        "--[[ x << y\n!= z ]] return --[=[ ]] | ]=] 2",
        "t = {a = 1; [2] = 'x', f = function(...) return ... end}\nt.a = t.a ^ 2 % 3",
        "obj:method\"s\"{1}.field[1](2)",
        "a = 3..2",  // a malformed number: left to Lua
        "x = 'unfinished | string",
    };
    for (const char* chunk : chunks) {
        const OperatorTranslation t = translate_operators(chunk, "=t");
        EXPECT_TRUE(t.ok) << chunk;
        EXPECT_EQ(t.code, chunk);
    }
}

// Every token stays on its line, so Lua's messages name the script's lines.
TEST(OperatorPass, KeepsEveryLine) {
    const std::string chunk =
        "local a = 6 |\n"
        "  3 &\n"
        "  {}\n"
        "return a\n";
    const OperatorTranslation t = translate_operators(chunk, "@lines.lua");
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(std::count(t.code.begin(), t.code.end(), '\n'), 4);
    Interpreter lua;
    ASSERT_EQ(load_translated(lua.L, chunk, "@lines.lua"), 0);
    ASSERT_NE(lua_pcall(lua.L, 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(lua.L, -1),
                 "lines.lua:1: attempt to perform bitwise operation on a table value");
    lua_pop(lua.L, 1);

    ASSERT_EQ(load_translated(lua.L, "local x = 1\n\n\nlocal y = x\\0\n", "@div.lua"), 0);
    ASSERT_NE(lua_pcall(lua.L, 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(lua.L, -1), "div.lua:4: attempt to perform integer division by zero");
}

// A name written next to a keyword does not run into it.
TEST(OperatorPass, InsertedCallsStaySeparateWords) {
    Interpreter lua;
    EXPECT_EQ(lua.eval("(function() return~3 end)()"), "-4");
    EXPECT_EQ(lua.eval("(function() if~0==-1 then return(1)|2 end end)()"), "3");
}

// A chunk that uses the new tokens and is not valid Lua is refused with
// Lua's own wording, on the line of the fault.
TEST(OperatorPass, SyntaxErrorsNameTheLine) {
    const struct {
        const char* chunk;
        const char* error;
    } faults[] = {
        {"x = 1 |", "[string \"x = 1 |\"]:1: unexpected symbol near '<eof>'"},
        {"x = 1 | 2\n\ny = = 3", "[string \"x = 1 | 2...\"]:3: unexpected symbol near '='"},
        {"if a | b then\n",
         "[string \"if a | b then...\"]:2: 'end' expected (to close 'if' at line 1) near '<eof>'"},
        {"f(1 | 2\n\n", "[string \"f(1 | 2...\"]:3: ')' expected (to close '(' at line 1) near '<eof>'"},
        {"x = ~", "[string \"x = ~\"]:1: unexpected symbol near '<eof>'"},
        // a fault of the lexer after a new token: Lua would stop at the token
        {"x = 1 | 2\ny = 'open\n", "[string \"x = 1 | 2...\"]:2: unfinished string near ''open'"},
        {"x = a & b --[[ never closed", "[string \"x = a & b --[[ never closed\"]:1: unfinished long comment near '<eof>'"},
        {"x = a & b .. [==[ a ]=]", "[string \"x = a & b .. [==[ a ]=]\"]:1: unfinished long string near '<eof>'"},
        {"x = a ^^ b ! c", "[string \"x = a ^^ b ! c\"]:1: unexpected symbol near '!'"},
    };
    for (const auto& f : faults) {
        const OperatorTranslation t = translate_operators(f.chunk, f.chunk);
        EXPECT_FALSE(t.ok) << f.chunk;
        EXPECT_EQ(t.error, f.error);
    }
    const OperatorTranslation deep =
        translate_operators("x = 1 |" + std::string(500, '(') + "1" + std::string(500, ')'), "=d");
    EXPECT_FALSE(deep.ok);
    EXPECT_NE(deep.error.find("too many syntax levels"), std::string::npos) << deep.error;
}

// The statements of the grammar reach their expressions.
TEST(OperatorPass, EveryStatementKind) {
    Interpreter lua;
    const std::string chunk =
        "local n = 0\n"
        "for i = 1 | 0, 8 >> 1, 2 \\ 2 do n = n + (i & 1) end\n"
        "for k, v in pairs({[1 << 1] = 3 ^^ 1}) do n = n + k + v end\n"
        "while n & 16 == 0 do n = n << 1 end\n"
        "repeat n = n - 1 until n & 1 != 0\n"
        "local function f(a, ...) return a | select('#', ...) end\n"
        "function g(t) return t.x ^^ 1 end\n"
        "local t = {x = 2}\n"
        "if f(4, 1, 2) != 6 then error('f') elseif g(t) == 3 then n = n + 100 else n = 0 end\n"
        "do local m = ~n; n = ~m end\n"
        "return n\n";
    ASSERT_EQ(load_translated(lua.L, chunk, "=stmts"), 0) << lua_tostring(lua.L, -1);
    ASSERT_EQ(lua_pcall(lua.L, 0, 1, 0), 0) << lua_tostring(lua.L, -1);
    EXPECT_EQ(lua_tonumber(lua.L, -1), 123);
}

TEST(OperatorValues, RoundingToInt32) {
    EXPECT_EQ(to_int32(0.5), 0);
    EXPECT_EQ(to_int32(1.5), 2);
    EXPECT_EQ(to_int32(-0.5), 0);
    EXPECT_EQ(to_int32(1e300), 0);
    EXPECT_EQ(to_int32(-4294967297.0), -1);
    EXPECT_EQ(to_int32(-2147483649.0), 2147483647);
}

}  // namespace

namespace {

// A long chain of operators is rewritten in time proportional to its length.
TEST(OperatorPass, LongChains) {
    std::string chunk = "return 0";
    for (int i = 0; i < 20000; ++i) chunk += " | 1";
    const OperatorTranslation t = translate_operators(chunk, "=chain");
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(t.code.rfind("return " + std::string(TESK_LUA_OR) + "(" + TESK_LUA_OR + "(", 0), 0u);
    EXPECT_EQ(t.code.substr(t.code.size() - 17), "1) , 1) , 1) , 1)");
}

}  // namespace
