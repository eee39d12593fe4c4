// Reload after Refresh: each build writes a new stamp into "output/"; the
// page asks for it every second and reloads when it changed. The stamp says
// when reloading is switched off (the page then stops asking); a page opened
// from a file never asks, and one whose server went away asks less often.
export const STAMP_FILE = "output/quolvex_Stamp.json";
const POLL_MS = 1000;

export function watchBuildStamp(base) {
  if (!window.fetch || location.protocol === "file:") return;
  let first = null;
  const poll = () => {
    fetch(base + STAMP_FILE, { cache: "no-store" })
      .then((reply) => (reply.ok ? reply.json() : { Stamp: "" }))
      .then((stamp) => {
        if (stamp.Reload === 0) return;
        const value = String(stamp.Stamp || "");
        if (first === null) first = value;
        else if (value && value !== first) {
          location.reload();
          return;
        }
        setTimeout(poll, POLL_MS);
      })
      .catch(() => setTimeout(poll, POLL_MS * 5));
  };
  poll();
}
