# Writes assets/templates/levels/areas/Scenery.json, the world around the level (run from the
# repository root; the layout is seeded, so it comes out the same every time).
import json, random
rnd = random.Random(29)
children = []
def obj(name, pos, scale, mesh, mat, rot=None):
    t = {"position": [round(v, 2) for v in pos], "scale": [round(v, 2) for v in scale]}
    if rot is not None: t["rotation"] = [0, round(rot, 1), 0]
    return {"name": name, "transform": t, "components": [
        {"type": "MeshFilter", "fields": {"mesh": mesh}},
        {"type": "MeshRenderer", "fields": {"sharedMaterial": "levels/materials/" + mat + ".json"}}]}
# Inside the level: hall x -9..44 z 0..80, yard 44..92 z 0..40, battlefield 48..92 z -120..0.
def inside(x, z, pad):
    return ((-9 - pad <= x <= 44 + pad and 0 - pad <= z <= 80 + pad) or
            (44 - pad <= x <= 92 + pad and 0 - pad <= z <= 40 + pad) or
            (48 - pad <= x <= 92 + pad and -120 - pad <= z <= 0 + pad))
# An apron of concrete around the hall and the yard, with painted bays south of the hall.
children.append(obj("Apron", (30, -0.2, 30), (140, 0.1, 120), "box", "apron"))
for i in range(10):
    children.append(obj(f"BayLine_{i}", (-14 + i * 5.5, -0.13, -9), (0.25, 0.04, 9), "box", "paint"))
children.append(obj("BayEdge", (10.75, -0.13, -13.5), (50, 0.04, 0.25), "box", "paint"))
children.append(obj("Road", (20, -0.14, -30), (120, 0.04, 10), "box", "road"))
for i in range(12):
    children.append(obj(f"RoadMark_{i}", (-35 + i * 10, -0.11, -30), (4, 0.04, 0.35), "box", "paint"))
# Containers parked in the bays and along the west side.
colours = ["container_blue", "container_orange", "container_grey"]
for i in range(9):
    if rnd.random() < 0.25: continue
    x = -11.25 + i * 5.5
    children.append(obj(f"Container_{i}", (x, 1.3, -9.5), (2.4, 2.6, 6.0), "box", rnd.choice(colours)))
for i in range(8):
    z = 6 + i * 9.5
    children.append(obj(f"WestContainer_{i}", (-17, 1.3, z), (6.0, 2.6, 2.4), "box", rnd.choice(colours)))
    if rnd.random() < 0.5:
        children.append(obj(f"WestContainerTop_{i}", (-17, 3.9, z + 0.2), (6.0, 2.6, 2.4), "box", rnd.choice(colours)))
# Trees on grass beyond the apron, out to where the fog and the horizon take over.
n = 0
for _ in range(900):
    x = rnd.uniform(-110, 190); z = rnd.uniform(-170, 170)
    if -40 <= x <= 100 and -36 <= z <= 90: continue  # the apron and the road
    if inside(x, z, 14): continue
    h = rnd.uniform(3.5, 6.5)
    children.append(obj(f"Trunk_{n}", (x, h * 0.25, z), (0.6, h * 0.25, 0.6), "cylinder", "tree_trunk"))
    crown = rnd.uniform(3.2, 5.0)
    children.append(obj(f"Crown_{n}", (x, h * 0.5 + crown * 0.35, z), (crown, crown * 1.1, crown), "sphere",
                        rnd.choice(["tree_crown", "tree_crown_dark"])))
    n += 1
    if n >= 150: break
# Trees along the battlefield's sides, where the battle camera looks.
for side, x0 in (("West", 36), ("East", 104)):
    for i in range(12):
        x = x0 + rnd.uniform(-5, 5); z = -115 + i * 10 + rnd.uniform(-2, 2)
        h = rnd.uniform(3.5, 6)
        children.append(obj(f"{side}Trunk_{i}", (x, h * 0.25, z), (0.6, h * 0.25, 0.6), "cylinder", "tree_trunk"))
        crown = rnd.uniform(3.5, 5.0)
        children.append(obj(f"{side}Crown_{i}", (x, h * 0.5 + crown * 0.35, z), (crown, crown * 1.1, crown), "sphere",
                            rnd.choice(["tree_crown", "tree_crown_dark"])))
doc = {"name": "Scenery", "children": children}
open("assets/templates/levels/areas/Scenery.json", "w").write(json.dumps(doc, indent=1) + "\n")
print(len(children))
