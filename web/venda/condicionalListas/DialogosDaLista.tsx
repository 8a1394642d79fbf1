// The consignment list's own dialogs: the fiscal document of an outgoing consignment
// (series and fiscal operation, F6 confirms) and the analysis of what a customer holds.
import { Globe, Home, Plane } from 'lucide-react'
import { useEffect, useMemo, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Kbd,
  Label,
  SearchableSelect,
  Switch,
  toast,
  useTeclaConcluir,
  type Opcao,
} from '../../shell/ui'
import { condicionalService } from '../condicional'
import type { CoiDisponivel, SerieFiscalConversao } from '../condicional/condicionalService'

const k = (chave: string) => 'condicionalListas.lista.' + chave

/** The series options: the company's first, a separator, then the others'. */
export function opcoesDeSerie(series: readonly SerieFiscalConversao[], empresaId: number | null, nomes: { cupom: string; nota: string; serie: string }): Opcao[] {
  const rotulo = (s: SerieFiscalConversao) => {
    const modelo = Number(s.modelo_documento_id) === 2 ? nomes.cupom : Number(s.modelo_documento_id) === 1 ? nomes.nota : ''
    const resto = s.serie ? `${nomes.serie} ${s.serie}` : String(s.descricao ?? '')
    return modelo ? `${modelo} · ${resto}` : resto
  }
  const opcao = (s: SerieFiscalConversao): Opcao => {
    const label = rotulo(s)
    return { value: String(s.id), label, description: s.nomeresumido ?? undefined, searchText: `${label} ${s.descricao ?? ''} ${s.nomeresumido ?? ''}` }
  }
  const daEmpresa = series.filter((s) => empresaId !== null && Number(s.empresa_id) === empresaId)
  const outras = series.filter((s) => !daEmpresa.includes(s))
  return [...daEmpresa.map(opcao), ...(daEmpresa.length && outras.length ? [{ value: '__outras', label: '', isGroup: true } as Opcao] : []), ...outras.map(opcao)]
}

const iconeDestino = (d: unknown) => (d === 'interestadual' ? <Plane className="size-4" /> : d === 'exterior' ? <Globe className="size-4" /> : <Home className="size-4" />)

/** The outgoing fiscal operations; an inactive one shows only while it is the choice. */
export function coisDeSaida(cois: readonly CoiDisponivel[], escolhida: string | null): CoiDisponivel[] {
  return cois.filter((c) => c.operacao === 'consignado_saida' && (c.ativo !== false && c.ativo !== 0 ? true : String(c.id) === escolhida))
}

export function DialogoDocumentoFiscal({ condicionalId, empresaId, aoFechar, aoGerar }: { condicionalId: number | null; empresaId: number | null; aoFechar(): void; aoGerar(): void }) {
  const { t } = useTraducao()
  const [series, setSeries] = useState<SerieFiscalConversao[]>([])
  const [cois, setCois] = useState<CoiDisponivel[]>([])
  const [serie, setSerie] = useState<string | null>(null)
  const [coi, setCoi] = useState<string | null>(null)
  const [enviando, setEnviando] = useState(false)
  const conteudo = useRef<HTMLDivElement>(null)
  const aberto = condicionalId !== null

  useEffect(() => {
    if (!aberto) return
    setSerie(null)
    setCoi(null)
    void condicionalService.seriesFiscais(empresaId).then(setSeries)
    void condicionalService.coisDisponiveis().then(setCois)
  }, [aberto, empresaId])

  const opcoesSerie = useMemo(
    () => opcoesDeSerie(series, empresaId, { cupom: t(k('cupom65')), nota: t(k('nota55')), serie: t(k('serie')) }),
    [series, empresaId, t],
  )
  const opcoesCoi = useMemo<Opcao[]>(
    () => coisDeSaida(cois, coi).map((c) => ({ value: String(c.id), label: c.descricao, icon: iconeDestino(c.destino_operacao), inactive: c.ativo === false || c.ativo === 0 })),
    [cois, coi],
  )

  const confirmar = async () => {
    if (condicionalId === null || enviando) return
    if (!serie) return void toast.warning(t(k('selecioneSerie')))
    if (!coi) return void toast.warning(t(k('selecioneCoi')))
    setEnviando(true)
    try {
      const r = await condicionalService.gerarDocFiscal(condicionalId, { serie_id: Number(serie), coi_id: Number(coi) })
      toast.success(t(k('sucesso')), { description: `${t(k('documentoGerado'))}${r.id})` })
      aoGerar()
    } catch (e) {
      toast.error(textoDoErro(e, t('common.error')))
    } finally {
      setEnviando(false)
    }
  }
  useTeclaConcluir(() => void confirmar(), { ativo: aberto, escopo: conteudo })

  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && !enviando && aoFechar()}>
      <DialogContent className="max-w-lg" data-testid="dialogo-documento-fiscal">
        <div ref={conteudo} className="grid gap-4">
        <DialogHeader>
          <DialogTitle>{t(k('gerarDocumento'))}</DialogTitle>
          <DialogDescription>#{condicionalId}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <div className="grid gap-1">
            <Label>{t(k('serieFiscal'))}</Label>
            <SearchableSelect
              options={opcoesSerie}
              value={serie}
              onValueChange={setSerie}
              placeholder={t(k('selecioneSeriePlaceholder'))}
              searchPlaceholder={t(k('buscarSerie'))}
              emptyMessage={t(k('nenhumaSerie'))}
              id="doc-fiscal-serie"
            />
          </div>
          <div className="grid gap-1">
            <Label>{t(k('coi'))}</Label>
            <SearchableSelect options={opcoesCoi} value={coi} onValueChange={setCoi} placeholder={t(k('selecione'))} id="doc-fiscal-coi" />
          </div>
        </div>
        <DialogFooter>
          <Button variant="outline" disabled={enviando} onClick={aoFechar}>
            {t('common.cancel')}
          </Button>
          <Button disabled={!serie || !coi || enviando} onClick={() => void confirmar()} data-testid="confirmar-documento-fiscal">
            {t(k('confirmar'))} <Kbd>F6</Kbd>
          </Button>
        </DialogFooter>
        </div>
      </DialogContent>
    </Dialog>
  )
}

export function DialogoAnalisePendentes({
  cliente,
  aoFechar,
  aoGerar,
}: {
  cliente: { id: number; nome: string } | null
  aoFechar(): void
  aoGerar(escolha: { incluirFaturados: boolean; incluirDevolvidos: boolean }): void
}) {
  const { t } = useTraducao()
  const [faturados, setFaturados] = useState(false)
  const [devolvidos, setDevolvidos] = useState(false)
  useEffect(() => {
    if (!cliente) return
    setFaturados(false)
    setDevolvidos(false)
  }, [cliente])
  return (
    <Dialog open={cliente !== null} onOpenChange={(v) => !v && aoFechar()}>
      <DialogContent className="max-w-lg" data-testid="dialogo-analise-pendentes">
        <DialogHeader>
          <DialogTitle>{t(k('analiseTitulo'))}</DialogTitle>
          <DialogDescription>{t(k('analiseTexto'))}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3 text-sm">
          <div className="font-medium">{cliente?.nome}</div>
          <label className="flex items-center gap-2">
            <Switch checked={faturados} onCheckedChange={setFaturados} data-incluir="faturados" /> {t(k('incluirFaturados'))}
          </label>
          <label className="flex items-center gap-2">
            <Switch checked={devolvidos} onCheckedChange={setDevolvidos} data-incluir="devolvidos" /> {t(k('incluirDevolvidos'))}
          </label>
          <p className="text-xs text-muted-foreground">{t(k('analiseNota'))}</p>
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={aoFechar}>
            {t('common.cancel')}
          </Button>
          <Button onClick={() => aoGerar({ incluirFaturados: faturados, incluirDevolvidos: devolvidos })} data-testid="gerar-pdf-pendentes">
            {t(k('gerarPdf'))}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
