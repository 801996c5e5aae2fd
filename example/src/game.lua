-- One round: tap as many fireflies as you can before the time is up.
local game = {}

local director = cc.Director:getInstance()
local clock -- The timer of the running round.

local function addLabel(parent, text, size, x, y, anchorX)
    local label = cc.Label:create(text, "Arial", size)
    label:setAnchorPoint(anchorX or 0.5, 0.5)
    label:setPosition(x, y)
    parent:addChild(label, 1)
    return label
end

local function addFirefly(round)
    local firefly = cc.Sprite:create("res/firefly.png")
    firefly:setColor(unpack(round.settings.color))
    firefly:setPosition(math.random(160, 800), math.random(160, 460))
    firefly:setScale(0)
    firefly:runAction(cc.ScaleTo:create(0.4, 0.8))
    local dx, dy, seconds = math.random(-130, 130), math.random(-90, 90), 1 + math.random()
    firefly:runAction(cc.RepeatForever:create(
        cc.Sequence:create(cc.MoveBy:create(seconds, dx, dy), cc.MoveBy:create(seconds, -dx, -dy))))
    round.swarm:addChild(firefly)

    local listener = cc.EventListenerTouchOneByOne:create()
    listener:setSwallowTouches(true)
    listener:onTouchBegan(function(x, y)
        if not firefly:containsWorldPoint(x, y) then
            return false
        end
        round.caught = round.caught + 1
        round.score:setString("Caught: " .. round.caught)
        firefly:removeFromParent()
        addFirefly(round)
        return true
    end)
    director:getEventDispatcher():addEventListenerWithSceneGraphPriority(listener, firefly)
end

local function finish(round)
    director:getScheduler():unschedule(clock)
    round.swarm:removeFromParent()
    addLabel(round.scene, "You caught " .. round.caught, 64, 480, 390)
    local again = cc.MenuItemLabel:create(cc.Label:create("Play again", "Arial", 40), game.start)
    again:setPosition(480, 290)
    round.scene:addChild(cc.Menu:create(again))
end

local function tick(round)
    local left = round.secondsLeft - 1
    round.secondsLeft = left
    round.time:setString(left .. " s")
    if left <= 0 then
        finish(round)
    end
end

function game.start()
    -- Required here and not at the top, so that each round takes up a reloaded version.
    local settings = require("src.settings")
    local scene = cc.Scene:create()
    local round = { settings = settings, scene = scene, caught = 0, secondsLeft = settings.seconds }

    local moor = cc.Sprite:create("res/moor.png")
    moor:setPosition(480, 320)
    scene:addChild(moor)
    addLabel(scene, settings.title, 40, 480, 590)
    round.score = addLabel(scene, "Caught: 0", 28, 30, 590, 0)
    round.time = addLabel(scene, settings.seconds .. " s", 28, 930, 590, 1)
    round.swarm = cc.Layer:create()
    scene:addChild(round.swarm)
    for _ = 1, settings.fireflies do
        addFirefly(round)
    end

    if clock then
        director:getScheduler():unschedule(clock)
    end
    clock = director:getScheduler():schedule(function() tick(round) end, 1)
    director:replaceScene(scene)
end

return game
