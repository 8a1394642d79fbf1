// The scanner line of a sale over the seeded shop: `?host=<address>` points the page's
// channel at a fresh test host; the page loads the shop's seed into it and opens a sale,
// the sale tabs reopen it, and the keys typed outside any field reach the scanner line
// through the sale screen's key table.
import { StrictMode, useEffect, useRef, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { teclaDoLeitor, useAbasDeVenda } from '../../venda/abas'
import { useBipagem, useTextoDaLinha } from '../../venda/busca/useBipagem'
import { ReferenciaProvider } from '../../venda/checkout/ReferenciaProvider'
import { vendaService } from '../../venda/ciclo'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'

declare global {
  interface Window {
    __lumeno?: { invoke(nome: string, args?: unknown): Promise<unknown> }
  }
}
const host = new URLSearchParams(location.search).get('host')
if (host)
  window.__lumeno = {
    async invoke(nome, args) {
      const r = await fetch(host + '/invocar', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ cmd: nome, args: args ?? {} }) })
      const j = (await r.json()) as { ok: boolean; valor: unknown }
      if (!j.ok) throw j.valor
      return j.valor
    },
  }
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const dados = import.meta.glob<{ default: Record<string, unknown>[] }>('../../../tools/simulador/semente/dados/*.json', { eager: true })
const DA_DEMO = ['empresa', 'pdv']

async function semear(): Promise<void> {
  const daDemo = demo as unknown as { tabelas: ItemDdl[]; linhas: Record<string, Record<string, unknown>[]> }
  const tabelas = [...(ddlDaSemente as ItemDdl[]), ...daDemo.tabelas.filter((t) => DA_DEMO.includes(t.item))]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const t of tabelas) {
    const linhas = DA_DEMO.includes(t.item) ? daDemo.linhas[t.item] ?? [] : dados[`../../../tools/simulador/semente/dados/${t.item}.json`]?.default ?? []
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${t.item}")`)).map((c) => c.name)
    for (const l of linhas) {
      const cmd = sqlInsert(t.item, l, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await db.execute("UPDATE pdv SET active_checkout = 0, layout = 'pdv'")
  await pdvStore.carregar()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 3, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
}

function Linha() {
  const abas = useAbasDeVenda(true, true)
  const b = useBipagem({ venda: abas.venda, ativa: abas.ativa, vendasRef: abas.vendasRef, atualizar: abas.atualizar })
  const texto = useTextoDaLinha(b.linha)
  const atual = useRef(b)
  atual.current = b
  useEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      const l = atual.current
      const acao = teclaDoLeitor(e.key, { temVenda: true, podeAbrir: true, linhaVazia: l.lerCodigo() === '' })
      if (!acao) return
      e.preventDefault()
      if (acao === 'digitar') l.digitar(e.key)
      else if (acao === 'apagar') l.apagar()
      else if (acao === 'limparCodigo') l.limpar()
      else if (acao === 'bipar') void l.bipar()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [])
  // the reopened sale comes after the first render; keys count only from then on
  if (!abas.venda) return <p data-testid="sem-venda" />
  return (
    <div className="space-y-4">
      <div data-testid="linha" data-selecionado={texto.selecionado ? 'sim' : 'nao'} className="h-10 rounded border px-3 py-2 font-mono">
        {texto.codigo}
      </div>
      <ol data-testid="itens">
        {(abas.venda?.itens ?? []).map((l) => (
          <li key={l.sequencia} data-item={`${l.sequencia}:${l.produto_id}:${l.grade_id ?? ''}:${l.quantidade}`}>
            {l.sequencia} {l.descricao} {l.grade ?? ''} × {l.quantidade}
          </li>
        ))}
      </ol>
      <p data-testid="destaque">{b.destaque ? `${b.destaque.item.sequencia}:${b.destaque.item.produto_id}` : ''}</p>
    </div>
  )
}

function Pagina() {
  const [pronto, setPronto] = useState(false)
  useEffect(() => {
    void semear().then(() => setPronto(true))
  }, [])
  // the frame is there at once; the line shows when the seed is in
  if (!pronto) return <main data-testid="semeando" />
  return (
    <TooltipProvider>
      <LiberacaoProvider>
        <ReferenciaProvider>
          <main className="p-6">
            <Linha />
          </main>
        </ReferenciaProvider>
      </LiberacaoProvider>
      <Toaster />
    </TooltipProvider>
  )
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Pagina />
  </StrictMode>,
)
