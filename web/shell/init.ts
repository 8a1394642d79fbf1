// The boot sequence the login screen runs before anyone signs in: folder test, the
// mandatory update, the database, the server's table definitions, the terminal's
// status, its access tables and version report, its data, the missing identities, the
// outbox sender. Every step goes to the journal the boot panel shows.
import { ddl, type ItemDdl } from '../dados/ddl'
import { diarioSync } from '../dados/diarioSync'
import { preencherPdvUuid } from '../dados/identidade'
import { pdvStore } from '../dados/pdv'
import { sincronizacao } from '../dados/sincronizacao'
import { ehWindows, iniciarBanco, obterBanco, textoDoErro } from '../dados/sql'
import { acesso, estadoDdl, informeVersao, ouvirRede, sync } from '../dados/sync'
import { fluxoAtualizacao, reiniciarApp, verificarAtualizacao } from './atualizacao'
import { dentroDoApp, invocar } from './host'
import { logger } from './logger'

export interface SituacaoPdv {
  status: string | null
  nomeUnidade: string | null
}

export interface ResultadoInit {
  pdv: SituacaoPdv
}

/** Statuses whose terminal gets the access tables and reports its version. */
export const statusComAcesso = ['A', 'ST', 'P']

function passo(nome: string): void {
  diarioSync.adicionar({ chave: 'db.' + nome, tipo: 'passo' })
}

export function textoPastaSemEscrita(motivo: string): string {
  return (
    'A pasta de dados do PDV não permite gravação: ' +
    motivo +
    '. No Windows, reinstale numa pasta gravável (C:\\Zelvor\\PDV Orbe).'
  )
}

async function motivoPastaSemEscrita(): Promise<string | null> {
  if (!dentroDoApp()) return null
  try {
    const r = await invocar<string | null>('pasta_nao_gravavel')
    return typeof r === 'string' && r ? r : null
  } catch {
    return null
  }
}

const nuncaTermina = () => new Promise<never>(() => {})

// Work started ahead of the step that uses it: the step still reports, waits and fails
// in its place and order; only the waiting overlaps. A failure is left for that step.
function adiantado<T>(trabalho: () => Promise<T>): Promise<T> {
  const p = trabalho()
  p.catch(() => {})
  return p
}

async function run(): Promise<ResultadoInit> {
  diarioSync.reset()

  const motivo = await motivoPastaSemEscrita()
  if (motivo !== null) {
    const texto = textoPastaSemEscrita(motivo)
    diarioSync.erro('db.pastaSemEscrita', texto)
    void logger.boot('init/pasta', texto)
    throw new Error(texto)
  }

  // While the update check runs, the database opens (one open shared with the database
  // step, which a failed open here leaves to try again and report) and the server's table
  // definitions download: neither writes anything, and both steps still wait, report and
  // fail in their place after the update.
  if (dentroDoApp()) adiantado(obterBanco)
  const definicoes: Promise<ItemDdl[]> = adiantado(ddl.baixarFullDdl)

  const destino = await fluxoAtualizacao({
    verificar: verificarAtualizacao,
    anunciar: (chave) => diarioSync.adicionar({ chave, tipo: 'passo' }),
    progresso: (baixado, total) => diarioSync.progresso('app.baixandoAtualizacao', baixado, total),
    avisar: (chave, falha) => {
      diarioSync.erro(chave, falha)
      void logger.boot('init/atualizacao', falha)
    },
    ehWindows,
    reiniciar: reiniciarApp,
  })
  // Restarting, or blocked until the operator closes the program.
  if (destino === 'bloquear') return nuncaTermina()

  try {
    await iniciarBanco(passo)
  } catch (e) {
    diarioSync.erro('db.error', e)
    void logger.boot('init/db', e)
    throw e
  }

  try {
    await ddl.sincronizarEstrutura(passo, () => definicoes)
    estadoDdl.marcarDdl(true)
  } catch (e) {
    estadoDdl.marcarDdl(false)
    diarioSync.erro('db.ddlFalha', e)
    void logger.boot('init/estrutura', e)
  }

  // The terminal's row is read once for the status, the access download's token, the
  // version report and the first-download test alike: read again only after a write.
  passo('verificandoPdv')
  let s: SituacaoPdv = await pdvStore.verificarLiberacao()

  if (s.status && statusComAcesso.includes(s.status)) {
    passo('acessoDownload')
    try {
      await acesso.sincronizar()
      s = await pdvStore.verificarLiberacao()
    } catch (e) {
      void logger.boot('init/acesso', e)
    }
    void informeVersao.informarSeMudou().catch((e) => void logger.general('pdv/versao', textoDoErro(e, String(e))))
  }

  if (s.status === 'A') {
    if (await pdvStore.precisaPrimeiroSync()) {
      try {
        await sync.noBoot(true)
      } catch (e) {
        void logger.boot('init/download', e)
      }
    } else {
      void sync.noBoot(false).catch((e) => void logger.boot('init/download', e))
    }
  }

  try {
    const preenchidas = await preencherPdvUuid()
    for (const [tabela, n] of Object.entries(preenchidas))
      if (n > 0) void logger.boot('init/identidade', `${tabela}: ${n} linha(s) sem pdv_uuid`)
  } catch (e) {
    void logger.boot('init/identidade', e)
  }

  void sincronizacao.iniciar()
  ouvirRede()

  return { pdv: s }
}

// The boot's span on the page's timeline, for the start-up benchmark.
async function runMarcado(): Promise<ResultadoInit> {
  performance.mark('boot: início')
  const r = await run()
  performance.mark('boot: fim')
  return r
}

export const init = { run: runMarcado }
