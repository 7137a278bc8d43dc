#!/usr/bin/python3
"""The surface pass beside other marching-cubes implementations, in one run.

Samples the scene's four sources on the pass's own grid (the same positions, the same
operations in the same order, so the same values bit for bit), polygonises that volume at the
level 1.0 with VTK's vtkFlyingEdges3D and vtkMarchingCubes and with scikit-image's
marching_cubes, and runs metaball-bench's entries at the same qualities, each in a process of
its own, then prints every time and the ratios.

Each peer polygonises alone: the volume is sampled once beforehand, and no normals, gradients
or scalars are computed. VTK runs sequentially. Times are the minima over the runs. Pin the
whole run to one core (taskset -c N bench/peers.py ...) to compare with the single-threaded
pass.

Past the scene's grid (quality 100) the pass is metaball-bench's SlabPass, metaball-mesh's slab
driver on one job, at the qualities it is measured at (200, 400, 800, 1024). The peers need the
whole volume in memory twice (ours and VTK's copy, 4 bytes a point): a quality whose volume does
not fit in the memory free at the time is skipped with a message (at 400 it takes 0.5 GB, at
800 4.1 GB).

Needs python3-numpy, python3-vtk9 and python3-skimage; without them it says it is skipped and
exits with 0, as nothing else needs it.
"""

import argparse
import json
import os
import subprocess
import sys
import time

BENCH_ENTRIES = ("CulledPass", "CulledPassUnlit", "SurfacePass", "Evaluation", "CrossedCells")
# Past the scene's grid: the slab driver, at the qualities metaball-bench measures it.
SLAB_ENTRY = "SlabPass"
SLAB_QUALITIES = (200, 400, 800, 1024)
SCENE_MAX_QUALITY = 100

# The scene's sources as they start: x, y, z, radius (app/scene_sources.h).
SCENE_SOURCES = ((0.0, 0.2, 0.0, 0.15), (-0.5, 0.0, 0.0, 0.3), (0.5, 0.0, 0.0, 0.2), (0.0, 0.6, 0.0, 0.2))


def missing_modules():
    missing = []
    for module, package in (("numpy", "python3-numpy"), ("vtk", "python3-vtk9"), ("skimage", "python3-skimage")):
        try:
            __import__(module)
        except ImportError:
            missing.append(package)
    return missing


def sampled_volume(quality):
    """The field at every grid point, indexed [X][Y][Z], as the pass computes it; built a plane
    at a time, so that the volume is the only large array."""
    import numpy as np

    incr = np.float32(2.0 / quality)
    index = np.arange(quality + 1, dtype=np.float64)
    px = (index * np.float64(incr) + -1.0).astype(np.float32)
    py = px
    pz = (1.0 - index * np.float64(incr)).astype(np.float32)
    total = np.zeros((quality + 1,) * 3, dtype=np.float32)

    def terms(coordinates, origin):
        d = coordinates.astype(np.float64) - np.float64(np.float32(origin))
        return d * d

    for x, y, z, radius in SCENE_SOURCES:
        r2 = np.float64(np.float32(radius)) ** 2
        tx, ty, tz = terms(px, x), terms(py, y), terms(pz, z)
        for X in range(quality + 1):
            xy = tx[X] + ty
            contribution = (r2 / (xy[:, None] + tz[None, :])).astype(np.float32)
            total[X] = total[X] + contribution
    return total


def volume_bytes(quality):
    """What the peers hold at once: the volume and VTK's copy of it."""
    return 2 * 4 * (quality + 1) ** 3


def free_bytes():
    return os.sysconf("SC_AVPHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")


def best_seconds(run, runs):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def vtk_times(volume, runs):
    import vtk
    from vtk.util import numpy_support

    if hasattr(vtk, "vtkSMPTools"):
        vtk.vtkSMPTools.SetBackend("Sequential")
    points = volume.shape[0]
    image = vtk.vtkImageData()
    image.SetDimensions(points, points, points)
    # VTK's x varies fastest: the pass's [X][Y][Z] order read as Fortran order.
    scalars = numpy_support.numpy_to_vtk(volume.ravel(order="F"), deep=True)
    image.GetPointData().SetScalars(scalars)
    times, triangles = {}, {}
    for name, make in (("VTK FlyingEdges3D", vtk.vtkFlyingEdges3D), ("VTK MarchingCubes", vtk.vtkMarchingCubes)):
        contour = make()
        contour.SetInputData(image)
        contour.SetValue(0, 1.0)
        contour.ComputeNormalsOff()
        contour.ComputeGradientsOff()
        contour.ComputeScalarsOff()

        def run():
            contour.Modified()
            contour.Update()

        times[name] = best_seconds(run, runs)
        triangles[name] = contour.GetOutput().GetNumberOfPolys()
    return times, triangles


def skimage_time(volume, runs):
    from skimage import measure

    result = {}

    def run():
        result["faces"] = measure.marching_cubes(volume, level=1.0)[1]

    return best_seconds(run, runs), len(result["faces"])


def entries_at(quality):
    return BENCH_ENTRIES if quality <= SCENE_MAX_QUALITY else (SLAB_ENTRY,)


def bench_times(bench, qualities, repetitions):
    """Minimum real time in seconds per (entry, quality), each benchmark in its own process."""
    times = {}
    for quality in qualities:
        for entry in entries_at(quality):
            name = f"{entry}/{quality}"
            out = subprocess.run(
                [bench, f"--benchmark_filter=^{name}$", f"--benchmark_repetitions={repetitions}",
                 "--benchmark_format=json", "--benchmark_min_time=0.2"],
                check=True, capture_output=True, text=True).stdout
            runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
            if not runs:
                raise SystemExit(f"peers.py: metaball-bench has no benchmark {name}")
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[runs[0]["time_unit"]]
            times[name] = min(b["real_time"] for b in runs) * scale
            times[name + " triangles"] = runs[0].get("triangles")
            if "evaluated" in runs[0]:
                times[name + " evaluated"] = runs[0]["evaluated"]
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "..", "build", "bench", "metaball-bench"),
                        help="the metaball-bench program (default: build/bench/metaball-bench)")
    parser.add_argument("--quality", type=int, action="append",
                        help="grid quality, 1..100 or one of " + ", ".join(map(str, SLAB_QUALITIES))
                        + ", repeatable (default: 50 and 100)")
    parser.add_argument("--runs", type=int, default=15, help="runs of each peer, the fastest counts (15)")
    parser.add_argument("--repetitions", type=int, default=7,
                        help="repetitions of each metaball-bench entry, the fastest counts (7)")
    args = parser.parse_args()
    qualities = args.quality or [50, 100]
    if any(q < 1 or (q > SCENE_MAX_QUALITY and q not in SLAB_QUALITIES) for q in qualities):
        parser.error("--quality takes 1 to 100 (the pass's range) or one of "
                     + ", ".join(map(str, SLAB_QUALITIES)) + " (the slab driver's)")

    missing = missing_modules()
    if missing:
        print("peers.py: skipped: " + ", ".join(missing) + " not installed")
        return 0
    if not os.access(args.bench, os.X_OK):
        parser.error(f"no metaball-bench at {args.bench} (build it, or give --bench)")

    ours = bench_times(args.bench, qualities, args.repetitions)
    for quality in qualities:
        if volume_bytes(quality) > free_bytes():
            print(f"quality {quality}: peers skipped: their volumes take {volume_bytes(quality) >> 20} MB, "
                  f"{free_bytes() >> 20} MB are free")
            continue
        volume = sampled_volume(quality)
        peers, triangles = vtk_times(volume, args.runs)
        peers["scikit-image marching_cubes"], triangles["scikit-image marching_cubes"] = skimage_time(
            volume, args.runs)
        del volume
        entries = entries_at(quality)
        print(f"quality {quality} ({quality + 1}^3 points), minimum times:")
        for entry in entries:
            name = f"{entry}/{quality}"
            extra = ""
            if ours.get(name + " evaluated") is not None:
                extra = f", {100 * ours[name + ' evaluated']:.2f} % of the points evaluated"
            print(f"  metaball-bench {name:18} {1e3 * ours[name]:8.3f} ms{extra}")
        for name, seconds in peers.items():
            print(f"  {name:33} {1e3 * seconds:8.3f} ms  ({triangles[name]} triangles)")
        print(f"  pass triangles: {int(ours[f'{entries[0]}/{quality} triangles'])}")
        for entry in entries[:3]:
            ratios = ", ".join(f"{ours[f'{entry}/{quality}'] / seconds:.3f} x {name}" for name, seconds in peers.items())
            print(f"  {entry}/{quality}: {ratios}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
