// The veil over a page opened with a link: index.html puts it on before the
// first paint (html[data-link]), and until the link's run has been replayed
// only the link's notice shows (style.css). It goes once the replay is
// over, refused, or the program has failed: the rest of the page then shows
// at once, drawn, so that nothing already drawn moves as the replay writes
// the console and fills the views. A part of every run (run.js), first in
// the page's list, so that the parts after it draw, and take the focus, on
// a page that shows.
export class Veil {
  lift() {
    delete document.documentElement.dataset.link;
  }

  replayed() {
    this.lift();
  }

  failed() {
    this.lift();
  }
}
