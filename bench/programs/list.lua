local function run()
    local check = 0
    for r = 0, 2 do
        local list = {}
        for i = 0, 99999 do
            list[#list + 1] = i
        end
        local sum = 0
        for i = 1, #list do
            sum = sum + list[i] % 1000
        end
        for _, v in ipairs(list) do
            sum = sum + v % 10
        end
        check = check + sum % 1000003 + #list
    end
    return check
end

return run
