// Route "/configuracao-pdv": this terminal's record on the back office, edited in the
// shared sections and saved with F6. The local terminal row takes the new values with
// the next download.
import { useNavigate } from '@tanstack/react-router'
import { LoaderCircle, MonitorCog } from 'lucide-react'
import { useEffect, useState, useSyncExternalStore } from 'react'
import { pdvStore } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../i18n'
import { AppScreen } from '../quadro/AppScreen'
import { Badge, Button, Input, Kbd, Label, juntarClasses, toast, useTeclaConcluir } from '../ui'
import { useDataEmpresa } from '../useDataEmpresa'
import { configuracaoPdvService } from './configuracaoPdvService'
import { SecaoAtacarejo, SecaoComportamento, SecaoDocumentos, SecaoOperacao } from './Secoes'
import { atacarejoIncompleto, comPadroesDeCarga, obrigatoriosFaltando, registroParaSalvar, type ListasDoPdv, type RegistroPdv } from './regras'

const ROTULOS: Record<string, string> = {
  tabela_preco_id: 'configuracaoPdv.tabelaPadrao',
  produtos_armazenamento_id: 'configuracaoPdv.origemEstoque',
  canal_venda_id: 'configuracaoPdv.canalVenda',
  conta_corrente_id: 'configuracaoPdv.contaCorrente',
}

function SituacaoDoPdv({ status }: { status: unknown }) {
  const { t } = useTraducao()
  const s = typeof status === 'string' ? status : ''
  const [texto, cor] =
    s === 'A' ? [t('configuracaoPdv.ativo'), 'bg-emerald-600'] : s === 'P' ? [t('configuracaoPdv.pendente'), 'bg-amber-500'] : s === 'C' ? [t('configuracaoPdv.cancelado'), 'bg-red-600'] : [s || '—', 'bg-muted-foreground']
  return <Badge className={juntarClasses('border-transparent text-white', cor)} data-testid="status-pdv">{texto}</Badge>
}

export function TelaConfiguracaoPdv() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const { formatarDataHora } = useDataEmpresa()
  const local = useSyncExternalStore(pdvStore.subscribe, pdvStore.atual, pdvStore.atual)
  const id = local?.id ?? null
  const [registro, setRegistro] = useState<RegistroPdv | null>(null)
  const [listas, setListas] = useState<ListasDoPdv | null>(null)
  const [carregando, setCarregando] = useState(false)
  const [salvando, setSalvando] = useState(false)
  const [marcar, setMarcar] = useState(false)

  useEffect(() => {
    if (id === null || id === undefined) return
    let vivo = true
    setCarregando(true)
    void (async () => {
      try {
        const r = await configuracaoPdvService.obter(id as number)
        const l = await configuracaoPdvService.listas(r.empresa_id as number)
        if (!vivo) return
        setListas(l)
        setRegistro(comPadroesDeCarga(r, l))
      } catch (e) {
        if (vivo) toast.error(textoDoErro(e, t('common.error')))
      } finally {
        if (vivo) setCarregando(false)
      }
    })()
    return () => {
      vivo = false
    }
  }, [id, t])

  const cancelado = registro?.status === 'C'
  const aoMudar = (muda: (r: RegistroPdv) => RegistroPdv) => setRegistro((r) => (r ? muda(r) : r))
  const faltando = registro ? obrigatoriosFaltando(registro) : []
  const invalidos = new Set<string>(marcar ? faltando : [])

  async function salvar() {
    if (!registro || salvando || cancelado) return
    if (!String(registro.apelido ?? '').trim()) {
      toast.error(t('configuracaoPdv.informeApelido'))
      return
    }
    if (faltando.length) {
      setMarcar(true)
      toast.error(t('configuracaoPdv.camposObrigatorios') + ': ' + faltando.map((c) => t(ROTULOS[c])).join(', '))
      return
    }
    if (atacarejoIncompleto(registro)) {
      toast.error(t('configuracaoPdv.atacarejoIncompleto'))
      return
    }
    setSalvando(true)
    try {
      await configuracaoPdvService.salvar(registro.id as number, registroParaSalvar(registro))
      toast.success(t('configuracaoPdv.salvo'))
      void navegar({ to: '/' })
    } catch (e) {
      toast.error(textoDoErro(e, t('configuracaoPdv.erroSalvar')))
    } finally {
      setSalvando(false)
    }
  }

  useTeclaConcluir(() => void salvar(), { ativo: !!registro && !salvando && !cancelado })

  const empresa = registro
    ? String(registro.empresa_id ?? '').padStart(6, '0') + (registro.n_unidade ? ' - ' + String(registro.n_unidade) : '')
    : ''

  return (
    <AppScreen title={t('configuracaoPdv.titulo')} subtitle={t('configuracaoPdv.subtitulo')} icon={<MonitorCog />}>
      <div className="mx-auto flex w-full max-w-5xl flex-col gap-4 p-4" data-testid="tela-configuracao-pdv">
        {carregando ? (
          <div className="flex justify-center p-10">
            <LoaderCircle className="size-6 animate-spin text-muted-foreground" />
          </div>
        ) : !registro || !listas ? (
          <p className="p-10 text-center text-sm text-muted-foreground">{t('configuracaoPdv.nenhumRegistro')}</p>
        ) : (
          <>
            {cancelado ? (
              <p role="alert" className="rounded-md border border-red-300 bg-red-50 px-3 py-2 text-sm font-medium text-red-700" data-testid="aviso-cancelado">
                {t('configuracaoPdv.cancelado_aviso')}
              </p>
            ) : null}
            <section className="grid gap-3 rounded-lg border p-4 sm:grid-cols-2 lg:grid-cols-5" data-testid="identificacao-pdv">
              <h3 className="text-sm font-semibold sm:col-span-2 lg:col-span-5">{t('configuracaoPdv.identificacao')}</h3>
              <div className="flex flex-col gap-1.5">
                <Label>{t('configuracaoPdv.id')}</Label>
                <span className="text-sm font-medium">{String(registro.id ?? '—')}</span>
              </div>
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="pdv-apelido">{t('configuracaoPdv.apelido')}</Label>
                <Input
                  id="pdv-apelido"
                  value={String(registro.apelido ?? '')}
                  disabled={cancelado}
                  className={juntarClasses(!String(registro.apelido ?? '').trim() && 'border-destructive')}
                  onChange={(e) => aoMudar((r) => ({ ...r, apelido: e.target.value.toUpperCase() }))}
                />
              </div>
              <div className="flex flex-col gap-1.5">
                <Label>{t('configuracaoPdv.status')}</Label>
                <span>
                  <SituacaoDoPdv status={registro.status} />
                </span>
              </div>
              <div className="flex min-w-0 flex-col gap-1.5">
                <Label>{t('configuracaoPdv.empresa')}</Label>
                <span className="truncate text-sm font-medium" title={empresa}>{empresa}</span>
              </div>
              <div className="flex flex-col gap-1.5">
                <Label>{t('configuracaoPdv.ultimoDownload')}</Label>
                <span className="text-sm font-medium">{formatarDataHora(registro.ultimo_download as string) || '—'}</span>
              </div>
            </section>
            <fieldset disabled={cancelado} className="flex flex-col gap-4">
              <SecaoOperacao registro={registro} aoMudar={aoMudar} listas={listas} invalidos={invalidos} desabilitado={cancelado} />
              <SecaoComportamento registro={registro} aoMudar={aoMudar} listas={listas} desabilitado={cancelado} />
              <SecaoDocumentos registro={registro} aoMudar={aoMudar} listas={listas} desabilitado={cancelado} />
              <SecaoAtacarejo registro={registro} aoMudar={aoMudar} listas={listas} desabilitado={cancelado} />
            </fieldset>
            <footer className="sticky bottom-0 flex justify-end gap-2 border-t bg-background py-3">
              <Button variant="outline" onClick={() => void navegar({ to: '/' })} data-testid="cancelar-configuracao-pdv">
                {t('configuracaoPdv.cancelar')}
              </Button>
              <Button onClick={() => void salvar()} disabled={salvando || cancelado} data-testid="salvar-configuracao-pdv">
                {salvando ? <LoaderCircle className="animate-spin" /> : null}
                {t('configuracaoPdv.salvar')}
                <Kbd>F6</Kbd>
              </Button>
            </footer>
          </>
        )}
      </div>
    </AppScreen>
  )
}
