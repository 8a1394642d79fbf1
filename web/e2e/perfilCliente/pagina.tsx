// The customer profile panel for the browser tests. The back office is the page's own:
// every profile request waits in `window.__perfilPedidos` until the case answers or fails it;
// `?auto=cheio|vazio` answers at once with a full profile or one without `perfil`.
// Two local companies; the current one is 1.
import { useState } from 'react'
import './estilos.css'
import { empresaStore } from '../../dados/empresa'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button } from '../../shell/ui'
import { perfilClienteService, PerfilClientePainel } from '../../cadastros/pessoas/perfil'
import { lojaDaPagina, montarCena } from '../cena'

declare global {
  interface Window {
    __perfilPedidos: { args: unknown[]; responder: (p: unknown) => void; falhar: (m: string, status: number) => void }[]
    __perfis: Record<string, unknown>
  }
}
window.__perfilPedidos = []
const params = new URLSearchParams(location.search)
iniciarTraducoes()
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
lojaDaPagina()
empresaStore.idDaEmpresa = () => 1
empresaStore.opcoesDeEmpresa = async () => [
  { id: 1, descricao: 'Zelvor Centro' },
  { id: 2, descricao: 'Zelvor Bairro' },
] as never

const serie = (inicio: number) =>
  Array.from({ length: 24 }, (_, i) => {
    const d = new Date(2024, 11 + i, 1)
    const cheio = (i + inicio) % 3 !== 0
    return { competencia: `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-01`, preenchido: cheio, total_liquido: cheio ? 400 + i * 150 : 0, qvenda: cheio ? 1 + (i % 2) : 0, quantidade_vendida: cheio ? 1 + i : 0 }
  })
const hoje = new Date()
window.__perfis = {
  cheio: {
    nome: 'MARIA DA SILVA SANTOS',
    nascimento_fundacao: '1985-03-14',
    fones: [{ codigo_pais: '55', fone: '11987654321' }],
    rfm_segmentacao_id: 1,
    perfil: {
      frequency: { intervalo_dias: 34, qtde_vendas: 14, ticket_medio: 312.5, total_compra: 4375 },
      cohort: { ate: '2026-11-01', total: serie(0), lojas: [{ empresa_id: 1, nomeresumido: 'Zelvor Centro', serie: serie(1) }, { empresa_id: 2, nomeresumido: null, serie: serie(2) }] },
      atividade: {
        regra: { dias_sem_compra: [60, 90], apurado_ate: '2026-11-01' },
        lojas: [
          { empresa_id: 1, nomeresumido: 'Zelvor Centro', estado: 'ativo', desde: '2023-02-01', ultima_venda: '2026-12-01', dias_sem_compra: 15, vezes_inativo: 1, vezes_reativado: 1, maior_ausencia_dias: 140, vendedor: { vendedor_id: 101, rotulo: 'DEMO VENDEDOR', origem: 'PREDOMINANTE_12M', afinidade_moderada: true, score: 0.456 }, eventos: [{ competencia: '2023-02-01', acao: 'ativo', origem: 'primeira_compra' }, { competencia: '2024-06-01', acao: 'inativo', origem: 'carga', dias_sem_compra: 90 }, { competencia: '2024-10-01', acao: 'ativo', origem: 'reativacao', dias_sem_compra: 140 }] },
          { empresa_id: 2, nomeresumido: null, estado: 'inativo', desde: '2025-01-01', ultima_venda: null, dias_sem_compra: null, vezes_inativo: 0, vezes_reativado: 0, maior_ausencia_dias: null, vendedor: null, eventos: [] },
        ],
      },
      marcas: [{ n_marca: 'CASA AURORA', total_compra: 3000 }, { n_marca: 'VALE NORTE', total_compra: 1000 }],
      grupos: [{ grupo: 'A', total_compra: 10, quantidade: 2, n_vendas: 1 }, { grupo: 'B', total_compra: 20 }, { grupo: 'C', total_compra: 30 }, { grupo: 'D', total_compra: 40 }],
      subGrupos: [],
      canais: [{ n_canais: 'Loja física', total_compra: 4000 }, { n_canais: 'WhatsApp', total_compra: 375 }],
      colecoes: [{ colecao: 'Verão 2026', total_compra: 900 }],
      gradesCores: [{ grade: 'Azul', total_compra: 2000 }, { grade: 'Preto', total_compra: 2375 }],
      gradesTamanhos: [{ grade: 'M', quantidade: 12 }, { grade: 'G', quantidade: 3 }],
      promocao: [{ promocao: true, total_compra: 375 }, { promocao: false, total_compra: 4000 }],
    },
  },
  vazio: { nome: 'BEATRIZ RAMOS', nascimento_fundacao: `${hoje.getFullYear()}-01-01`, fones: [], rfm_segmentacao_id: 6 },
}

perfilClienteService.getProfile = ((...args: unknown[]) =>
  new Promise((ok, falha) => {
    window.__perfilPedidos.push({ args, responder: ok as (p: unknown) => void, falhar: (m, status) => falha(Object.assign(new Error(m), { statusCode: status })) })
    const auto = params.get('auto')
    if (auto) ok(window.__perfis[auto] as never)
  })) as typeof perfilClienteService.getProfile

function Cena() {
  const [id, setId] = useState<number | null>(params.has('fechado') ? null : 1)
  return (
    <div className="p-6">
      <Button type="button" onClick={() => setId(1)} data-abrir="">
        Abrir
      </Button>
      <div style={{ height: 3000 }} />
      <PerfilClientePainel pessoaId={id} onClose={() => setId(null)} />
    </div>
  )
}

montarCena(
  <main>
    <Cena />
  </main>,
)
