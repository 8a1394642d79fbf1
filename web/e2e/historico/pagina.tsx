// The customer history and the title and settlement details over the real command table
// and the simulator: the cases bridge the page's host channel to a test host and give the
// simulator's address; the page seeds the terminal and company, signs in to the back
// office and opens the history of `?pessoa=` (or the title of `?titulo=`). The host's
// actions (close, swap, quote conversion) are written to `window.__eventos`.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { HistoricoCliente } from '../../cadastros/pessoas/historico'
import { TituloDetalheModal } from '../../cadastros/pessoas/titulos'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { empresaStore } from '../../dados/empresa'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes, trocarIdioma, type Idioma } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'

declare global {
  interface Window {
    __eventos: unknown[]
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __idioma: (idioma: Idioma) => Promise<void>
  }
}
window.__eventos = []
// the language switch the settings screen makes, for a case to make while the history is open
window.__idioma = trocarIdioma

if (window.__hostInvocar) {
  const invocar = window.__hostInvocar
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await invocar(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
iniciarTraducoes()
// the signed-in operator's company; the page has no session of its own
empresaStore.empresasDoGrupo = () => [1]

const doDemo = demo as { linhas: Record<string, Record<string, unknown>[]>; tabelas: ItemDdl[] }
const linhas: Record<string, Record<string, unknown>[]> = { pdv: doDemo.linhas.pdv, empresa: doDemo.linhas.empresa }

async function semear(): Promise<void> {
  await aplicar([...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas), ...doDemo.tabelas.filter((t) => t.item in linhas)])
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    // a case that opens the page again finds the rows of its first opening
    if ((await db.select(`SELECT 1 FROM "${tabela}" LIMIT 1`)).length > 0) continue
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
}

function Cena() {
  const pessoa = Number(q.get('pessoa') ?? 2)
  const [aberto, setAberto] = useState(q.has('pessoa'))
  const [titulo, setTitulo] = useState<number | null>(q.get('titulo') ? Number(q.get('titulo')) : null)
  const anotar = (e: unknown) => window.__eventos.push(e)
  return (
    <main className="grid max-w-xs gap-3 p-6">
      <Button data-testid="abrir-historico" onClick={() => setAberto(true)}>
        histórico
      </Button>
      {aberto ? (
        <HistoricoCliente
          pessoaId={pessoa}
          pessoaNome={q.get('nome') ?? 'JOAO PEREIRA LIMA'}
          onClose={() => {
            anotar('fechou')
            setAberto(false)
          }}
          onTrocar={q.has('trocar') ? () => anotar('trocar') : undefined}
          onConverterOrcamento={q.has('converter') ? (id, doc) => anotar({ converter: id, doc }) : undefined}
        />
      ) : null}
      <TituloDetalheModal open={titulo !== null} onOpenChange={(a) => !a && setTitulo(null)} financeId={titulo} defaultPersonName="FORNECEDOR" />
    </main>
  )
}

const raiz = createRoot(document.getElementById('root')!)
semear().then(
  () =>
    raiz.render(
      <StrictMode>
        <TooltipProvider>
          <Cena />
          <Toaster />
        </TooltipProvider>
      </StrictMode>,
    ),
  (e) => raiz.render(<main data-testid="falha">{String(e?.message ?? e)}</main>),
)
