// Sounds of the project's voice list ("assets/wav/"), each play a fresh
// player so that the same sound can overlap itself.
export class Sounds {
  constructor(voices, base) {
    this.voices = voices;
    this.base = base;
    this.playing = new Map();  // voice ID -> players
  }

  url(id) {
    const voice = this.voices[id];
    return voice && voice.file ? this.base + "assets/wav/" + voice.file : null;
  }

  play(id, loop) {
    const url = this.url(id);
    if (!url) return false;
    const player = new Audio(url);
    player.loop = !!loop;
    const list = this.playing.get(id) || [];
    list.push(player);
    this.playing.set(id, list);
    player.addEventListener("ended", () => this.forget(id, player));
    // Browsers refuse sound before the first click or key; that is no error.
    const started = player.play();
    if (started && started.catch) started.catch(() => this.forget(id, player));
    return true;
  }

  forget(id, player) {
    const list = this.playing.get(id);
    if (!list) return;
    const i = list.indexOf(player);
    if (i >= 0) list.splice(i, 1);
    if (!list.length) this.playing.delete(id);
  }

  stop(id) {
    for (const player of this.playing.get(id) || []) {
      player.pause();
      player.currentTime = 0;
    }
    this.playing.delete(id);
  }

  stopAll() {
    for (const id of Array.from(this.playing.keys())) this.stop(id);
  }

  isPlaying(id) {
    return (this.playing.get(id) || []).some((p) => !p.paused);
  }
}
