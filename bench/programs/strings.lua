local function run()
    local total = 0
    for r = 0, 19 do
        local s = ""
        for i = 0, 2999 do
            s = s .. i .. ","
        end
        total = total + #s
    end
    return total
end

return run
