# N kinematic sphere Areas (radius 0.4, ten abreast 0.8 apart) cross 100 static sphere Areas (radius 1,
# x in [-4, 4], z in [0, 520)) at 13 units per second, 60 physics frames a second; the crowd goes back
# to the start past the end of the course. Movers only look for statics, never for each other. Prints the
# wall-clock milliseconds per physics frame over the timed frames and the enters counted.
#   PEER_MOVERS=300 PEER_FRAMES=600 godot3-server --path bench/peers/godot3 --fixed-fps 60
extends Spatial

const SPEED = 13.0
const COURSE_END = 520.0
const WARM_UP = 120

var movers = []
var enters = 0
var frame = 0
var frames = 600
var front = 0.0
var started_usec = 0
var enters_at_start = 0

func _ready():
	var n = int(OS.get_environment("PEER_MOVERS")) if OS.has_environment("PEER_MOVERS") else 300
	if OS.has_environment("PEER_FRAMES"):
		frames = int(OS.get_environment("PEER_FRAMES"))
	var rng = RandomNumberGenerator.new()
	rng.seed = 7
	for i in range(100):
		var area = _sphere_area(1.0)
		area.collision_layer = 2
		area.collision_mask = 0
		area.monitoring = false
		area.monitorable = true
		area.translation = Vector3(rng.randf_range(-4.0, 4.0), 0.0, rng.randf_range(0.0, COURSE_END))
		add_child(area)
	for i in range(n):
		var area = _sphere_area(0.4)
		area.collision_layer = 1
		area.collision_mask = 2
		area.monitoring = true
		area.monitorable = false
		area.translation = Vector3(-3.6 + 0.8 * (i % 10), 0.0, -0.8 * (i / 10))
		area.connect("area_entered", self, "_on_enter")
		add_child(area)
		movers.append(area)

func _sphere_area(radius):
	var area = Area.new()
	var shape = CollisionShape.new()
	shape.shape = SphereShape.new()
	shape.shape.radius = radius
	area.add_child(shape)
	return area

func _on_enter(_other):
	enters += 1

func _physics_process(delta):
	var step = SPEED * delta
	var shift = -front if front > COURSE_END else 0.0
	for m in movers:
		m.translation.z += step + shift
	front += step + shift
	frame += 1
	if frame == WARM_UP:
		started_usec = OS.get_ticks_usec()
		enters_at_start = enters
	elif frame == WARM_UP + frames:
		var ms = (OS.get_ticks_usec() - started_usec) / 1000.0 / frames
		print("peer godot3 movers=%d ms_per_physics_frame=%.4f enters=%d" % [movers.size(), ms, enters - enters_at_start])
		get_tree().quit()
