// Training videos: the record of a video for the player dialog, the progress the
// terminal reports (a video counts as concluded once 90 % of it was reported watched),
// the player page that plays a test video and the control script that drives it.
import { readFileSync } from 'node:fs'

const pagina = readFileSync(new URL('../ead/player.html', import.meta.url), 'utf8')
const script = readFileSync(new URL('../ead/player.js', import.meta.url), 'utf8')

const VIDEOS = {
  20: { descricao: 'Como usar as listas', observacao: 'Filtros, colunas e exportação', duracao: 60, status: 'disponivel' },
  21: { descricao: 'Fechamento de caixa', observacao: 'Conferência', duracao: 90, status: 'processando' },
}

export function registrar(roteador) {
  const estado = new Map()
  const doVideo = (id) => {
    const base = VIDEOS[id]
    if (!base) return null
    if (!estado.has(id)) estado.set(id, { tempo_atual: 0, assistido: new Set(), status_conclusao: 'nao_concluido' })
    return { base, e: estado.get(id) }
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/ead\/video\/(\d+)\/player$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = doVideo(ctx.params[0])
      if (!v) return { status: 404, json: { error: 'Vídeo não encontrado.' } }
      const origem = `http://${ctx.cabecalho('host')}`
      const concluido = v.e.status_conclusao !== 'nao_concluido'
      return {
        status: 200,
        json: {
          data: {
            url_player: `${origem}/ead/player/${ctx.params[0]}?duracao=${v.base.duracao}`,
            status: concluido ? 'concluido' : v.base.status,
            descricao: v.base.descricao,
            observacao: v.base.observacao,
            tempo_atual: v.e.tempo_atual,
            duracao: v.base.duracao,
            tempo_video: v.base.duracao,
            concluido,
            status_conclusao: v.e.status_conclusao,
          },
        },
      }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/ead\/video\/(\d+)\/progress$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = doVideo(ctx.params[0])
      if (!v) return { status: 404, json: { error: 'Vídeo não encontrado.' } }
      const { inicio, fim } = ctx.json() ?? {}
      if (!Number.isInteger(inicio) || !Number.isInteger(fim) || fim < inicio)
        return { status: 400, json: { error: 'inicio e fim precisam ser segundos inteiros, fim depois de inicio.' } }
      for (let s = Math.max(0, inicio); s < Math.min(fim, v.base.duracao); s++) v.e.assistido.add(s)
      v.e.tempo_atual = Math.max(v.e.tempo_atual, fim)
      if (v.e.assistido.size >= 0.9 * v.base.duracao) v.e.status_conclusao = 'concluido'
      return { status: 200, json: { status_conclusao: v.e.status_conclusao } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/ead\/player\/(\d+)$/,
    autenticacao: 'nenhum',
    tratar: (ctx) => ({ status: 200, texto: pagina.replace('__DURACAO__', String(VIDEOS[ctx.params[0]]?.duracao ?? 60)), tipo: 'text/html; charset=utf-8' }),
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/ead/player.js',
    autenticacao: 'nenhum',
    tratar: () => ({ status: 200, texto: script, tipo: 'text/javascript; charset=utf-8' }),
  })
}
