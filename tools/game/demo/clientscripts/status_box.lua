-- The status box: a few lines about the hero in the aux box below the side
-- panel, redrawn ten times a second, with the last key pressed and the last
-- thing said. A starting point for your own scripts: every file in this
-- folder whose name contains ".lua" runs at start-up and again on ALT+F5.

local last_key = "-"
local last_said = ""
local announced = false
local heard = {}  -- channels a message came on

-- The health bar as a row of '#' and '.', `width` characters wide.
local function bar(value, most, width)
  if most <= 0 then return "" end
  local full = value * width \ most
  if full < 0 then full = 0 elseif full > width then full = width end
  return string.rep("#", full) .. string.rep(".", width - full)
end

function auxbox()
  if not d:ok_to_draw_play_window() then return end
  local width = d:auxbox_get_width()
  local hp_max = me:get_hp_max()
  d:auxbox_clear()
  local first = d:auxbox_set_line(0, string.sub(me.name .. " level " .. me.lvl, 1, width))
  d:auxbox_set_line(1, string.sub("hp " .. me.hp .. "/" .. hp_max .. " " .. bar(me.hp, hp_max, 10), 1, width))
  d:auxbox_set_line(2, string.format("at %d,%d on %d", me.x, me.y, cmap:get_level()))
  d:auxbox_set_line(3, string.format("time %02d:%02d", world_time \ 60, world_time % 60))
  local flags = 0
  if me:get_health(HN_POISONED) != 0 then flags = flags | 1 end
  if me:get_health(HN_BLIND) != 0 then flags = flags | 2 end
  if me:is_flying() then flags = flags | 4 end
  d:auxbox_set_line(4, string.format("flags %d%d%d key %s", flags >> 2 & 1, flags >> 1 & 1,
                                     flags & 1, last_key))
  if last_said != "" then d:auxbox_set_line(5, string.sub(last_said, 1, width)) end
  if not announced then
    announced = true
    print("status box: " .. first)
  end
end

function auxbox_keypressed(key, ascii, scancode)
  if ascii > 32 then
    last_key = string.char(ascii)
  else
    last_key = "#" .. (key >> 8)
  end
end

function auxbox_server_message(kind, channel, text)
  if not heard[channel] then
    heard[channel] = true
    print("status box heard on channel " .. channel .. ": " .. text)
  end
  last_said = text
end
