// Control script of the training-video player pages: `new playerjs.Player(iframe)`
// talks to the page in the frame by messages. Commands: play, pause, setCurrentTime;
// events: ready, play, pause, seeked, ended, timeupdate {seconds, duration}, error.
(function () {
  if (window.playerjs) return
  function Player(quadro) {
    this.quadro = quadro
    this.ouvintes = {}
    var self = this
    window.addEventListener('message', function (e) {
      if (e.source !== quadro.contentWindow) return
      var m = e.data
      if (!m || m.context !== 'player.js' || !m.event) return
      if (m.event === 'ready') self.pronto = true
      ;(self.ouvintes[m.event] || []).forEach(function (fn) {
        fn(m.value)
      })
    })
    var ping = function () {
      if (self.pronto) return
      self.enviar('ping')
      setTimeout(ping, 200)
    }
    ping()
  }
  Player.prototype.enviar = function (method, value) {
    if (this.quadro.contentWindow) this.quadro.contentWindow.postMessage({ context: 'player.js', method: method, value: value }, '*')
  }
  Player.prototype.on = function (evento, fn) {
    ;(this.ouvintes[evento] = this.ouvintes[evento] || []).push(fn)
  }
  Player.prototype.play = function () { this.enviar('play') }
  Player.prototype.pause = function () { this.enviar('pause') }
  Player.prototype.setCurrentTime = function (s) { this.enviar('setCurrentTime', s) }
  window.playerjs = { Player: Player }
})()
