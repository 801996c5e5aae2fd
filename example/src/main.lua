-- The entry script. Reloading it starts a new round with whatever the other modules say now.
local game = require("src.game")

math.randomseed(os.time())
cc.Director:getInstance():getOpenGLView():setDesignResolutionSize(960, 640, cc.ResolutionPolicy.Letterbox)
game.start()
