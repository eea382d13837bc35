local function run()
    local total = 0
    for i = 0, 19999 do
        local s = string.format("%d-%d:%s", i, i * 3, "ab")
        total = total + #s
    end
    return total
end

return run
