#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

// ---------------------------------------------------------------- life
PhysicsWorld* PhysicsWorld::Current() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->world_.get() : nullptr;
}
PhysicsWorld& PhysicsWorld::Acquire() { return *PhysicsSystem::Instance().world_; }

PhysicsWorld::PhysicsWorld(PhysicsSettings& settings) : settings_(settings) {
    world_ = std::make_unique<b2World>(ToB2(settings_.gravity));
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    world_->SetDestructionListener(this);
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not keep pointers into it.
    Detach();
}

PhysicsWorld::Members PhysicsWorld::Detach() {
    Members m{bodies_, colliders_, joints_, forces_};
    for (auto* j : joints_) j->Forget();
    for (auto* c : colliders_) c->Forget();
    for (auto* b : bodies_) b->Forget();
    for (auto* f : forces_) f->Forget();
    bodies_.clear();
    colliders_.clear();
    joints_.clear();
    forces_.clear();
    writeOrder_.clear();
    unwritten_.clear();
    ++registryVersion_;
    pairs_.clear();
    events_.clear();
    stays_.clear();
    breaks_.clear();
    return m;
}

void PhysicsWorld::Adopt(const Members& m) {
    for (auto* b : m.bodies) b->EnsureBody();
    for (auto* c : m.colliders) {
        Add(c);
        c->Build();
    }
    for (auto* j : m.joints) {
        Add(j);
        j->Build();
    }
    for (auto* f : m.forces) Add(f);
}

// ---------------------------------------------------------------- stepping
void PhysicsWorld::Step(float dt) {
    if (delivering_) {
        Log::Error("Physics can't step from inside a physics callback");
        return;
    }
    if (!(dt > 0)) return;
    ++step_;
    invDt_ = 1.f / dt;
    world_->SetGravity(ToB2(settings_.gravity));
    PreStep(dt);
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    newTouches_.clear();
    PostStep();
    Deliver();
}

void PhysicsWorld::PreStep(float dt) {
    // Bodies first, so that shapes and joints made below see the poses code gave them.
    // Settled: nothing was enabled, disabled, added or destroyed since the last step, so what
    // was in the world still belongs there.
    const std::uint64_t life = GameObject::LifeVersion(), registry = registryVersion_;
    const bool settled = life == lifeSeen_ && registry == registrySeen_;
    // Quiet: no transform was written since the poses went back into them, so a body written
    // back then is where its transform says, and no collider's place on its body has changed
    // (the write-back moves only bodies' own objects).
    const bool quiet = settled && GameObject::PoseWrites() == writesAfterPush_;
    // What the components would find with nothing to do is skipped here, without the calls.
    // When the write-back left every body it wrote passable and no body came, went or was asked
    // to move since, only the others are looked at.
    if (quiet && writtenQuiet_ && !movesPending_ && quietMembership_ == membership_) {
        for (std::size_t i = 0; i < unwritten_.size(); ++i) unwritten_[i]->PreStep(dt, settled, quiet);
    } else {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Rigidbody2D* b = bodies_[i];
            if (quiet && b->inWorld_ && b->inWriteOrder_ && b->syncComparable_ && !b->moveRequested_ &&
                !b->rotateRequested_)
                continue;
            b->PreStep(dt, settled, quiet);
        }
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        if (quiet && c->built_ && !c->dirty_ && c->toBodyStamp_ != 0 &&
            c->layer_ == std::clamp(c->gameObject()->layer, 0, 31))
            continue;
        c->PreStep(settled, quiet);
    }
    // Settled, the joints already made without springs have nothing to do: only the others are
    // visited, as long as no joint was made, removed or given springs since they were chosen.
    auto visit = [settled](Joint2D* j) {
        if (settled && j->joint_) {
            if (j->hasSprings_) j->RefreshSprings();
        } else {
            j->PreStep(settled);
        }
    };
    if (settled && busyRegistry_ == registry && busyChanges_ == jointChanges_) {
        for (std::size_t i = 0; i < busyJoints_.size(); ++i) visit(busyJoints_[i]);
    } else {
        for (std::size_t i = 0; i < joints_.size(); ++i) visit(joints_[i]);
        busyJoints_.clear();
        for (Joint2D* j : joints_)
            if (!j->joint_ || j->hasSprings_) busyJoints_.push_back(j);
        busyRegistry_ = registryVersion_;
        busyChanges_ = jointChanges_;
    }
    for (std::size_t i = 0; i < forces_.size(); ++i) forces_[i]->Apply();
    lifeSeen_ = life;
    registrySeen_ = registry;
}

void PhysicsWorld::PostStep() {
    // Poses go back into the transforms parents first, so a body below another one is placed
    // in its parent's new frame. The order is kept until a body comes or goes, enters or leaves
    // the world, or an object changes parent.
    bool orderKept = orderRegistry_ == registryVersion_ && orderParentage_ == GameObject::ParentageVersion();
    // Bodies are looked at one by one only when a move was asked for or one entered or left
    // the world or changed type.
    if (movesPending_ || !orderKept || orderMembership_ != membership_) {
        movesPending_ = false;
        orderMembership_ = membership_;
        for (auto* b : bodies_) {
            b->PostStep();
            const bool writes = b->inWorld_ && b->type_ != RigidbodyType2D::Static;
            if (writes != b->inWriteOrder_) {
                b->inWriteOrder_ = writes;
                orderKept = false;
            }
        }
    }
    if (!orderKept) {
        writeOrder_.clear();
        unwritten_.clear();
        for (auto* b : bodies_) {
            if (!b->inWriteOrder_) {
                unwritten_.push_back(b);
                continue;
            }
            b->depth_ = b->Depth();
            writeOrder_.push_back(b);
        }
        for (std::size_t i = 1; i < writeOrder_.size(); ++i) {
            Rigidbody2D* b = writeOrder_[i];
            std::size_t j = i;
            for (; j > 0 && writeOrder_[j - 1]->depth_ > b->depth_; --j) writeOrder_[j] = writeOrder_[j - 1];
            writeOrder_[j] = b;
        }
        orderRegistry_ = registryVersion_;
        orderParentage_ = GameObject::ParentageVersion();
    }
    // In the world and with no move asked for, as every body written back is by now.
    writtenQuiet_ = Rigidbody2D::PushPosesToTransforms(writeOrder_);
    writesAfterPush_ = GameObject::PoseWrites();
    quietMembership_ = membership_;

    if (breaksRegistry_ != registryVersion_ || breaksLimits_ != Joint2D::limitsVersion_) {
        breaksRegistry_ = registryVersion_;
        breaksLimits_ = Joint2D::limitsVersion_;
        anyBreakable_ = std::any_of(joints_.begin(), joints_.end(), [](const Joint2D* j) {
            return !(std::isinf(j->breakForce_) && std::isinf(j->breakTorque_));
        });
    }
    if (anyBreakable_)
        for (std::size_t i = 0; i < joints_.size(); ++i) {
            const Joint2D* j = joints_[i];
            if (j->joint_ && !(std::isinf(j->breakForce_) && std::isinf(j->breakTorque_)))
                joints_[i]->CheckBreak(invDt_);
        }
}

// ---------------------------------------------------------------- contacts
void PhysicsWorld::Snapshot(b2Contact* contact, ContactEvent& ev, bool withImpulses) const {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Manifold* m = contact->GetManifold();
    ev.count = std::min(m->pointCount, Collision2D::MaxContacts);
    ev.normal = FromB2(wm.normal);
    for (int i = 0; i < ev.count; ++i) {
        ev.points[i] = FromB2(wm.points[i]);
        ev.separations[i] = wm.separations[i];
        if (withImpulses) {
            ev.normalImpulses[i] = m->points[i].normalImpulse;
            ev.tangentImpulses[i] = m->points[i].tangentImpulse;
        }
    }
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    b2Vec2 at = ev.count > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    ev.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
}

PhysicsWorld::ContactEvent PhysicsWorld::MakeEvent(EventKind kind, bool trigger, Collider2D* a, Collider2D* b) {
    ContactEvent ev;
    ev.kind = kind;
    ev.trigger = trigger;
    ev.a = a;
    ev.b = b;
    return ev;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    // A collider of several shapes touches another once, however many of its shapes meet it.
    Pair& p = pairs_[PairKey(ca->id_, cb->id_)];
    if (p.touching++ > 0) return;
    p.a = ca;
    p.b = cb;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.enteredStep = step_;
    ContactEvent ev = MakeEvent(EventKind::Enter, p.trigger, ca, cb);
    if (!ev.trigger) {
        Snapshot(contact, ev, false);
        if (Locked()) newTouches_[contact] = events_.size();
    }
    events_.push_back(std::move(ev));
}

// Called after each solve, the continuous one too; a new touch adds up what it got in its step.
void PhysicsWorld::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (newTouches_.empty()) return;
    auto it = newTouches_.find(contact);
    if (it == newTouches_.end()) return;
    ContactEvent& ev = events_[it->second];
    for (int k = 0; k < ev.count && k < impulse->count; ++k) {
        ev.normalImpulses[k] += impulse->normalImpulses[k];
        ev.tangentImpulses[k] += impulse->tangentImpulses[k];
    }
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    auto it = pairs_.find(PairKey(ca->id_, cb->id_));
    if (it == pairs_.end()) return;
    if (--it->second.touching > 0) return;
    ContactEvent ev = MakeEvent(EventKind::Exit, it->second.trigger, ca, cb);
    pairs_.erase(it);
    events_.push_back(std::move(ev));
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    if (a == b) return false;
    const auto& matrix = settings_.layerCollisions;
    int la = a->layer_, lb = b->layer_;
    if (!((matrix[static_cast<std::size_t>(la)] >> lb) & 1u)) return false;
    if (!((a->contactMask_ >> lb) & 1u) || !((b->contactMask_ >> la) & 1u)) return false;
    if (!settings_.ignoredPairs.empty() && settings_.ignoredPairs.count(PairKey(a->id_, b->id_))) return false;
    return true;
}

// Components remove their joints and shapes before their bodies go, so Box2D should never
// have to say goodbye; if it does, the component forgets the pointer instead of keeping it.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
        joint->GetUserData().pointer = 0;
        if (j->joint_ == joint) {
            j->joint_ = nullptr;
            JointsChanged();
            if (j->bodyA_) std::erase(j->bodyA_->joints_, j);
            if (j->bodyB_) std::erase(j->bodyB_->joints_, j);
            j->bodyA_ = j->bodyB_ = nullptr;
            j->Break(JointBreakReason2D::BodyRemoved);
        }
    }
}
void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
}

bool PhysicsWorld::Touching(const Collider2D* a, const Collider2D* b) const {
    auto it = pairs_.find(PairKey(a->id_, b->id_));
    return it != pairs_.end() && it->second.touching > 0;
}

void PhysicsWorld::RefilterAll() {
    for (auto* c : colliders_) c->Refilter();
}

void PhysicsWorld::QueueBreak(Joint2D* j) { breaks_.emplace_back(j); }

void PhysicsWorld::CollectStays() {
    stays_.clear();
    const std::uint64_t life = GameObject::LifeVersion(), parentage = GameObject::ParentageVersion();
    if (life != hearingLife_ || registryVersion_ != hearingRegistry_ || parentage != hearingParentage_ ||
        membership_ != hearingMembership_) {
        ++hearingEpoch_;
        hearingLife_ = life;
        hearingRegistry_ = registryVersion_;
        hearingParentage_ = parentage;
        hearingMembership_ = membership_;
        hearing_.resize(colliders_.size());
        hearingAny_ = std::any_of(colliders_.begin(), colliders_.end(),
                                  [this](const Collider2D* c) { return StayListeners(c) != 0; });
    }
    // With nobody listening, no touch gives a stay: the contacts need not be looked at.
    if (!hearingAny_) return;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if (!ca || !cb) continue;
        // A touch nobody listens to is passed over before its pair is looked up: the pair's stay
        // step only keeps a pair of several contacts from being recorded twice.
        const std::uint8_t heard = StayListeners(ca) | StayListeners(cb);
        if (!heard) continue;
        auto it = pairs_.find(PairKey(ca->id_, cb->id_));
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        if (p.enteredStep == step_ || p.stayStep == step_) continue;
        p.stayStep = step_;
        if (!(heard & (p.trigger ? 2u : 1u))) continue;
        ContactEvent ev = MakeEvent(EventKind::Stay, p.trigger, ca, cb);
        if (!ev.trigger) Snapshot(c, ev, true);
        stays_.push_back(std::move(ev));
    }
}

bool PhysicsWorld::ListensForStays(const Collider2D* c, bool trigger) {
    const std::uint8_t phase = trigger ? PhaseTriggerStay : PhaseCollisionStay;
    const GameObject* own = c->gameObject();
    if (!own) return false;
    for (auto& comp : own->Components())
        if (comp->TakesPart(phase)) return true;
    Rigidbody2D* rb = c->AttachedRigidbody();
    if (!rb || rb->gameObject() == own || !rb->gameObject()) return false;
    for (auto& comp : rb->gameObject()->Components())
        if (comp->TakesPart(phase)) return true;
    return false;
}

std::uint8_t PhysicsWorld::StayListeners(const Collider2D* c) {
    auto ask = [c] {
        return static_cast<std::uint8_t>((ListensForStays(c, false) ? 1u : 0u) | (ListensForStays(c, true) ? 2u : 0u));
    };
    const int i = c->registryIndex_;
    if (i < 0 || static_cast<std::size_t>(i) >= hearing_.size()) return ask();
    StayHearing& h = hearing_[static_cast<std::size_t>(i)];
    if (h.epoch != hearingEpoch_) {
        h.epoch = hearingEpoch_;
        h.kinds = ask();
    }
    return h.kinds;
}

// ---------------------------------------------------------------- delivery
void PhysicsWorld::Deliver() {
    delivering_ = true;
    std::size_t next = 0;
    bool staysDone = false;
    // Callbacks may break joints and end touches (by destroying things); what they cause is
    // delivered in this same pass, after what is already queued.
    for (;;) {
        if (!breaks_.empty()) {
            std::vector<Ref<Joint2D>> list;
            list.swap(breaks_);
            for (auto& r : list)
                if (Joint2D* j = r.Get()) j->DeliverBreak();
            continue;
        }
        if (next < events_.size()) {
            ContactEvent ev = events_[next++];
            Dispatch(ev);
            continue;
        }
        if (!staysDone) {
            staysDone = true;
            CollectStays();
            for (std::size_t i = 0; i < stays_.size(); ++i) {
                ContactEvent ev = stays_[i];
                Dispatch(ev);
            }
            stays_.clear();
            continue;
        }
        break;
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsWorld::Dispatch(const ContactEvent& ev) {
    const bool exit = ev.kind == EventKind::Exit;
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider2D>& selfRef = side == 0 ? ev.a : ev.b;
        const Ref<Collider2D>& otherRef = side == 0 ? ev.b : ev.a;
        Collider2D* self = selfRef.Get();
        if (!self) continue;
        if (!exit && (!otherRef || !self->built_ || !self->Live())) continue;

        // A stay goes only to components whose class has the hook: the others' hooks are empty.
        const bool stay = ev.kind == EventKind::Stay;
        const std::uint8_t phase = ev.trigger ? PhaseTriggerStay : PhaseCollisionStay;
        receivers_.clear();
        GameObject* own = self->gameObject();
        for (auto& c : own->Components())
            if (!stay || c->TakesPart(phase)) receivers_.emplace_back(c.get());
        Rigidbody2D* rb = self->AttachedRigidbody();
        if (rb && rb->gameObject() != own)
            for (auto& c : rb->gameObject()->Components())
                if (!stay || c->TakesPart(phase)) receivers_.emplace_back(c.get());
        if (receivers_.empty()) continue;

        Collision2D col;
        bool ready = false;
        for (std::size_t i = 0; i < receivers_.size(); ++i) {
            Component* receiver = receivers_[i].Get();
            if (!receiver) continue;
            self = selfRef.Get();
            Collider2D* other = otherRef.Get();
            if (!self || (!exit && !other)) break;
            if (ev.trigger) {
                switch (ev.kind) {
                    case EventKind::Enter:
                        receiver->OnTriggerEnter2D(other);
                        break;
                    case EventKind::Stay:
                        receiver->OnTriggerStay2D(other);
                        break;
                    case EventKind::Exit:
                        receiver->OnTriggerExit2D(other);
                        break;
                }
                continue;
            }
            // Refreshed whenever an earlier receiver changed what the pointers may show.
            if (!ready || col.collider != other) {
                col = Collision2D{};
                col.collider = other;
                col.rigidbody = other ? other->AttachedRigidbody() : nullptr;
                col.gameObject = other ? other->gameObject() : nullptr;
                col.otherCollider = self;
                col.otherRigidbody = self->AttachedRigidbody();
                if (!exit) {
                    // Recorded from side a: the normal points from a to b, the velocity is b's minus a's.
                    float sign = side == 0 ? -1.f : 1.f;
                    col.relativeVelocity = ev.relativeVelocity * -sign;
                    col.contactCount = ev.count;
                    for (int k = 0; k < ev.count; ++k)
                        col.contacts[static_cast<std::size_t>(k)] = {ev.points[k], ev.normal * sign, ev.separations[k],
                                                                     ev.normalImpulses[k], ev.tangentImpulses[k]};
                }
                ready = true;
            }
            switch (ev.kind) {
                case EventKind::Enter:
                    receiver->OnCollisionEnter2D(col);
                    break;
                case EventKind::Stay:
                    receiver->OnCollisionStay2D(col);
                    break;
                case EventKind::Exit:
                    receiver->OnCollisionExit2D(col);
                    break;
            }
        }
    }
    receivers_.clear();
}

// ---------------------------------------------------------------- figures
PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    s.bodies = static_cast<int>(bodies_.size());
    for (auto* b : bodies_)
        if (b->IsAwake()) ++s.awakeBodies;
    s.colliders = static_cast<int>(colliders_.size());
    for (auto* c : colliders_) s.shapes += c->ShapeCount();
    s.joints = world_->GetJointCount();
    for (const b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++s.contacts;
    s.stepMilliseconds = world_->GetProfile().step;
    return s;
}

}  // namespace Engine
