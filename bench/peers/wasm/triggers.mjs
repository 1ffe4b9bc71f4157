// The trigger workload of BM_CrowdThroughTriggers and the Godot 3 peer, on the Jolt and Rapier wasm builds
// from npm, under node: N kinematic sensor spheres (radius 0.4, ten abreast 0.8 apart) cross 100 static
// spheres (radius 1, x in [-4, 4], z in [0, 500)) at 13 units a second, 60 steps a second, going back to the
// start past the end of the course; enters are counted. Prints one line per engine and crowd:
//   peer ENGINE movers=N ms_per_physics_frame=T enters_per_frame=E
//   node triggers.mjs NODE_MODULES [300 3000]      (PEER_FRAMES: timed frames, default one lap)
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const modules = process.argv[2];
const counts = process.argv.slice(3).map(Number);
// Timed frames: one lap of the course by default, so the enters are a whole lap's average.
const framesAsked = Number(process.env.PEER_FRAMES || 0);
const TICK = 1 / 60;
const SPEED = 13;
const COURSE_END = 520;

// The static spheres of BM_CrowdThroughTriggers itself: std::mt19937 seeded 7, each sphere's x in [-4, 4)
// then z in [0, 500) drawn by std::uniform_real_distribution<float> (one 32-bit draw over 2^32, in float), so
// every engine meets the very same course and counts the same enters.
function statics() {
  const mt = new Uint32Array(624);
  mt[0] = 7;
  for (let i = 1; i < 624; ++i) mt[i] = (Math.imul(1812433253, mt[i - 1] ^ (mt[i - 1] >>> 30)) + i) >>> 0;
  let index = 624;
  const next = () => {
    if (index >= 624) {
      for (let i = 0; i < 624; ++i) {
        const y = (mt[i] & 0x80000000) | (mt[(i + 1) % 624] & 0x7fffffff);
        mt[i] = mt[(i + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
      }
      index = 0;
    }
    let y = mt[index++];
    y ^= y >>> 11;
    y ^= (y << 7) & 0x9d2c5680;
    y ^= (y << 15) & 0xefc60000;
    return (y ^ (y >>> 18)) >>> 0;
  };
  const f = Math.fround;
  const canonical = () => {
    const c = f(f(next()) / f(4294967296));
    return c >= 1 ? f(1 - 2 ** -24) : c;
  };
  const uniform = (a, b) => f(f(canonical() * f(b - a)) + a);
  return Array.from({ length: 100 }, () => {
    const x = uniform(-4, 4);
    return [x, 0, uniform(0, 500)];
  });
}

// Runs the crowd through the course: a lap to settle, then `frames` timed steps.
function race(engine, n, place, move, step, enters) {
  const movers = [];
  for (let i = 0; i < n; ++i) movers.push(place(-3.6 + 0.8 * (i % 10), -0.8 * Math.floor(i / 10)));
  let front = 0;
  const rear = -0.8 * Math.floor((n - 1) / 10);
  const tick = () => {
    const shift = front > COURSE_END ? -front : 0;
    const dz = SPEED * TICK + shift;
    for (const m of movers) move(m, dz);
    front += dz;
    step();
  };
  const lap = Math.floor((COURSE_END - rear) / (SPEED * TICK)) + 60;
  for (let i = 0; i < lap; ++i) tick();
  const frames = framesAsked || lap;
  const before = enters();
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < frames; ++i) tick();
  const ms = Number(process.hrtime.bigint() - t0) / 1e6 / frames;
  console.log(`peer ${engine} movers=${n} ms_per_physics_frame=${ms.toFixed(4)} ` +
              `enters_per_frame=${((enters() - before) / frames).toFixed(3)}`);
}

async function rapier(n) {
  const R = require(`${modules}/@dimforge/rapier3d-compat`);
  await R.init();
  const world = new R.World({ x: 0, y: 0, z: 0 });
  world.timestep = TICK;
  for (const [x, y, z] of statics())
    world.createCollider(R.ColliderDesc.ball(1).setTranslation(x, y, z).setSensor(true));
  const events = new R.EventQueue(true);
  let enters = 0;
  race('rapier', n, (x, z) => {
    const body = world.createRigidBody(R.RigidBodyDesc.kinematicPositionBased().setTranslation(x, 0, z));
    world.createCollider(R.ColliderDesc.ball(0.4).setSensor(true)
      .setActiveEvents(R.ActiveEvents.COLLISION_EVENTS)
      .setActiveCollisionTypes(R.ActiveCollisionTypes.DEFAULT | R.ActiveCollisionTypes.KINEMATIC_FIXED), body);
    return { body, x, z };
  }, (m, dz) => {
    m.z += dz;
    m.body.setNextKinematicTranslation({ x: m.x, y: 0, z: m.z });
  }, () => {
    world.step(events);
    events.drainCollisionEvents((a, b, started) => { if (started) ++enters; });
  }, () => enters);
}

async function jolt(n) {
  const Jolt = await (await import(`${modules}/jolt-physics/dist/jolt-physics.wasm-compat.js`)).default();
  const STATIC = 0;
  const MOVING = 1;
  const settings = new Jolt.JoltSettings();
  const pairs = new Jolt.ObjectLayerPairFilterTable(2);
  pairs.EnableCollision(MOVING, STATIC);
  const bp = new Jolt.BroadPhaseLayerInterfaceTable(2, 2);
  bp.MapObjectToBroadPhaseLayer(STATIC, new Jolt.BroadPhaseLayer(0));
  bp.MapObjectToBroadPhaseLayer(MOVING, new Jolt.BroadPhaseLayer(1));
  settings.mObjectLayerPairFilter = pairs;
  settings.mBroadPhaseLayerInterface = bp;
  settings.mObjectVsBroadPhaseLayerFilter = new Jolt.ObjectVsBroadPhaseLayerFilterTable(bp, 2, pairs, 2);
  const joltInterface = new Jolt.JoltInterface(settings);
  const system = joltInterface.GetPhysicsSystem();
  const bodies = system.GetBodyInterface();
  let enters = 0;
  const listener = new Jolt.ContactListenerJS();
  listener.OnContactValidate = () => Jolt.ValidateResult_AcceptAllContactsForThisBodyPair;
  listener.OnContactAdded = () => { ++enters; };
  listener.OnContactPersisted = () => {};
  listener.OnContactRemoved = () => {};
  system.SetContactListener(listener);
  const add = (radius, x, z, motion, layer, sensor) => {
    const s = new Jolt.BodyCreationSettings(new Jolt.SphereShape(radius), new Jolt.RVec3(x, 0, z),
      Jolt.Quat.prototype.sIdentity(), motion, layer);
    s.mIsSensor = sensor;
    s.mCollideKinematicVsNonDynamic = true;
    const body = bodies.CreateBody(s);
    Jolt.destroy(s);
    bodies.AddBody(body.GetID(), Jolt.EActivation_Activate);
    return body.GetID();
  };
  for (const [x, , z] of statics()) add(1, x, z, Jolt.EMotionType_Static, STATIC, false);
  const at = new Jolt.RVec3(0, 0, 0);
  race('jolt', n, (x, z) => ({ id: add(0.4, x, z, Jolt.EMotionType_Kinematic, MOVING, true), x, z }),
    (m, dz) => {
      m.z += dz;
      at.Set(m.x, 0, m.z);
      bodies.SetPosition(m.id, at, Jolt.EActivation_Activate);
    }, () => joltInterface.Step(TICK, 1), () => enters);
}

for (const n of counts.length ? counts : [300, 3000]) {
  await rapier(n);
  await jolt(n);
}
