// The tutorial-video dialog with the simulator's player page and control script: the
// resume point, progress reported forwards only, nothing for a concluded video, and the
// texts of a video that cannot play.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { ate, ateIgual, espera } from '../espera.mjs'


async function comSimulador(fn) {
  const s = await iniciarSimulador({ porta: 0 })
  try {
    await fn(s.url)
  } finally {
    await s.parar()
  }
}

async function quadroDoPlayer(pagina) {
  return ate(() => pagina.frames().find((f) => f.url().includes('/ead/player/')))
}
const noPlayer = async (pagina, js) => (await quadroDoPlayer(pagina)).evaluate(js)

export const casos = {
  async 'resumes at the stored second and reports forwards only, on pause, seek and closing'({ pagina, abrir, eventos }) {
    await comSimulador(async (sim) => {
      await abrir(`?sim=${encodeURIComponent(sim)}&tempo=5&concluiEm=40`)
      await pagina.getByTestId('dialogo-video').waitFor()
      mesmo((await pagina.getByTestId('selo-video').textContent()).trim(), 'Não concluído')
      await ate(async () => (await noPlayer(pagina, () => window.__player.estado().atual)) === 5)
      await noPlayer(pagina, () => window.__player.tocar())
      // Paused from inside the player once its own clock passes second 7. The dialog counts
      // the whole seconds of the last time the player reported before the pause, and a busy
      // machine can let the clock run a frame or a report further: what was reported lies
      // between second 7 and where the player stopped.
      const parado = await noPlayer(
        pagina,
        () =>
          new Promise((pronto) => {
            const olhar = () => {
              if (window.__player.estado().atual < 7.3) return requestAnimationFrame(olhar)
              window.__player.pausar()
              pronto(window.__player.estado().atual)
            }
            olhar()
          }),
      )
      await ate(async () => (await eventos()).length === 1)
      const [primeiro] = await eventos()
      const { fim, ...resto } = primeiro
      igual(resto, { inicio: 5, tempo_video: 60 })
      verdade(fim >= 7 && fim <= Math.floor(parado), `fim ${fim}, parado em ${parado}`)
      // back to an earlier second: nothing reported backwards
      await noPlayer(pagina, () => window.__player.buscar(2))
      await espera(300)
      mesmo((await eventos()).length, 1)
      // forward past the conclusion point: reported, then concluded, then nothing more
      await noPlayer(pagina, () => window.__player.buscar(45))
      await ate(async () => (await eventos()).length === 2)
      // forwards from where the first report ended
      igual((await eventos())[1], { inicio: fim, fim: 45, tempo_video: 60 })
      await pagina.getByTestId('selo-video').getByText('Concluído').waitFor()
      await noPlayer(pagina, () => window.__player.buscar(55))
      await pagina.keyboard.press('Escape')
      await pagina.getByTestId('dialogo-video').waitFor({ state: 'detached' })
      await espera(200)
      mesmo((await eventos()).length, 2)
    })
  },

  async 'a concluded video starts at the beginning and reports nothing'({ pagina, abrir, eventos }) {
    await comSimulador(async (sim) => {
      await abrir(`?sim=${encodeURIComponent(sim)}&tempo=30&concluido=1`)
      await pagina.getByTestId('dialogo-video').waitFor()
      mesmo((await pagina.getByTestId('selo-video').textContent()).trim(), 'Concluído')
      await noPlayer(pagina, () => window.__player.tocar())
      await espera(1500)
      await noPlayer(pagina, () => window.__player.pausar())
      verdade((await noPlayer(pagina, () => window.__player.estado().atual)) < 5)
      await pagina.keyboard.press('Escape')
      await espera(300)
      await ateIgual(eventos, [])
    })
  },

  async 'a video that cannot play names its status; without the control script the load fails'({ pagina, abrir }) {
    await comSimulador(async (sim) => {
      await abrir(`?sim=${encodeURIComponent(sim)}&status=processando`)
      await pagina.getByText('Vídeo não disponível para reprodução').waitFor()
      await pagina.getByText('Status atual: processando').waitFor()
    })
    await abrir(`?sim=${encodeURIComponent('http://127.0.0.1:9')}`)
    await pagina.getByText('Não foi possível carregar o vídeo').waitFor()
    await pagina.getByText('O link do vídeo pode ter expirado. Feche e abra novamente para tentar de novo.').waitFor()
  },
}
