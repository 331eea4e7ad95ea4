-- Counts its loads and every hook call.
loads = (loads or 0) + 1
order = (order or "") .. "good "
ticks = 0

function auxbox()
  ticks = ticks + 1
end

function auxbox_keypressed(key, ascii, scancode)
  last_key = string.format("%d %d %d %d", key, ascii, scancode, key >> 8)
end

function auxbox_server_message(kind, channel, text)
  last_message = kind .. "/" .. channel .. "/" .. text
end
