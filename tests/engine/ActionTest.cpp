#include "tests/support/WindowTest.h"

using namespace engine;

namespace {

class Actions : public WindowTest {
protected:
    Actions() { openSmallWindow(); }

    Node* running(Action* action)
    {
        Node* node = Node::create();
        node->setPosition({10, 10});
        node->setScale(2);
        scene->addChild(node);
        node->runAction(action);
        return node;
    }
};

} // namespace

TEST_F(Actions, StepsStartFromThePresentStateAndPassSpareTimeOn)
{
    Node* moved = running(Sequence::create({MoveBy::create(1, {10, 0}), MoveTo::create(1, {0, 0})}));
    Action* pulse =
        RepeatForever::create(Sequence::createWithTwoActions(ScaleBy::create(1, 3), ScaleTo::create(1, 1)));
    Node* pulsing = running(pulse);
    Node* sharing = running(pulse);
    sharing->setScale(4);

    frame(1.5f);
    EXPECT_EQ(moved->getPosition(), (Vec2{10, 5}));
    EXPECT_FLOAT_EQ(pulsing->getScale(), 3.5f);
    EXPECT_FLOAT_EQ(sharing->getScale(), 6.5f);

    sharing->stopAllActions();
    frame(1);
    EXPECT_EQ(moved->getPosition(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(pulsing->getScale(), 2);
    EXPECT_FLOAT_EQ(sharing->getScale(), 6.5f);
}

TEST_F(Actions, WaitOffStageAndDoNotHangOnRoundsWithoutDuration)
{
    Node* stepper = running(RepeatForever::create(MoveBy::create(0, {1, 0})));
    const RefPtr<Node> away = running(MoveTo::create(1, {20, 10}));
    away->removeFromParent();
    running(ScaleTo::create(1, 5))->removeFromParent(); // Destroyed with its action running.
    frame(0.5f);
    EXPECT_EQ(stepper->getPositionX(), 11);
    EXPECT_EQ(away->getPositionX(), 10);

    scene->addChild(away);
    frame(0.5f);
    EXPECT_EQ(away->getPositionX(), 15);
}
