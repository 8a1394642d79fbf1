// The terminal's local settings: the operation switches, the DAV printing switch and the
// thermal printer with its model, code page, columns, feeds and cut. The screen edits a
// copy of conf.ini's record and writes it back whole with F6; the next print job reads it.

import { Loader2, Save } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react'
import { config, type Configuracao } from '../../shell/config'
import { copiarConfiguracao } from '../../shell/configIni'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { Button, Kbd, Label } from '../../shell/ui/basicos'
import { ConfirmDialog } from '../../shell/ui/ConfirmDialog'
import { NumberStepper } from '../../shell/ui/NumberStepper'
import { Select, SelectContent, SelectGroup, SelectItem, SelectTrigger, SelectValue, Switch } from '../../shell/ui/primitivos'
import { toast } from '../../shell/ui/Toaster'
import { useEnterComoTab } from '../../shell/ui/useEnterComoTab'
import { useTeclaConcluir } from '../../shell/ui/useTeclaConcluir'
import { textoDoErro } from '../../dados/sql'
import { impressao, type ListaImpressoras } from '../servico/impressao'
import {
  escolhaImpressoraEscPos,
  limitesColunas,
  limitesPular,
  modelosImpressora,
  nomeDaEscolha,
  paginasCodigo,
  valorNenhuma,
} from './escolhaImpressora'

type Chave = keyof Configuracao
type ChaveBooleana = { [K in Chave]: Configuracao[K] extends boolean ? K : never }[Chave]

const operacao: { campo: ChaveBooleana; chave: string }[] = [
  { campo: 'tef', chave: 'tef' },
  { campo: 'manterHistoricoItens', chave: 'manterHistoricoItens' },
  { campo: 'requisitarDelivery', chave: 'requisitarDelivery' },
  { campo: 'usuarioComoVendedor', chave: 'usuarioComoVendedor' },
  { campo: 'naoEnviarEnderecoCupom', chave: 'naoEnviarEnderecoCupom' },
  { campo: 'imprimirDevolucaoDireto', chave: 'imprimirDevolucaoDireto' },
]

function Secao({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-4 rounded-lg border bg-card p-5">
      <h2 className="text-base font-semibold">{titulo}</h2>
      {children}
    </section>
  )
}

function Interruptor({ id, rotulo, ajuda, marcado, aoMudar }: { id: string; rotulo: string; ajuda?: string; marcado: boolean; aoMudar: (v: boolean) => void }) {
  return (
    <div className="flex items-start justify-between gap-4">
      <div className="min-w-0">
        <Label htmlFor={id} className="text-sm font-medium">
          {rotulo}
        </Label>
        {ajuda ? <p className="text-xs text-muted-foreground">{ajuda}</p> : null}
      </div>
      <Switch id={id} data-campo={id} checked={marcado} onCheckedChange={aoMudar} className="mt-0.5" />
    </div>
  )
}

function Campo({ rotulo, ajuda, htmlFor, children }: { rotulo: string; ajuda?: string; htmlFor?: string; children: ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <Label htmlFor={htmlFor}>{rotulo}</Label>
      {children}
      {ajuda ? <p className="text-xs text-muted-foreground">{ajuda}</p> : null}
    </div>
  )
}

export interface PainelConfiguracaoProps {
  /** Leaves the screen after a save the operator wants to close on (the home route). */
  aoSair: () => void
}

export function PainelConfiguracao({ aoSair }: PainelConfiguracaoProps) {
  const { t } = useTraducao()
  const [copia, setCopia] = useState<Configuracao>(() => copiarConfiguracao(config.getSettings()))
  const [lista, setLista] = useState<ListaImpressoras | null>(null)
  const [salvando, setSalvando] = useState(false)
  const [salvoAberto, setSalvoAberto] = useState(false)
  const emSalvamento = useRef(false)
  const aoEnter = useEnterComoTab()

  // The printer is what a new terminal sets up first: its box opens with the focus.
  const painel = useRef<HTMLDivElement>(null)
  useEffect(() => {
    const ativo = document.activeElement
    if (!ativo || ativo === document.body) painel.current?.querySelector<HTMLElement>('[data-foco-inicial]')?.focus()
  }, [])

  useEffect(() => {
    let vivo = true
    void impressao.disponiveis().then((l) => {
      if (vivo) setLista(l)
    })
    return () => {
      vivo = false
    }
  }, [])

  const mudar = useCallback(<K extends Chave>(campo: K, valor: Configuracao[K]) => {
    setCopia((c) => ({ ...c, [campo]: valor }))
  }, [])

  const salvar = useCallback(async () => {
    if (emSalvamento.current) return
    emSalvamento.current = true
    setSalvando(true)
    try {
      await config.save(copia)
      setSalvoAberto(true)
    } catch (e) {
      void logger.general('config.salvar', textoDoErro(e))
      toast.error(t('config.saveError'))
    } finally {
      emSalvamento.current = false
      setSalvando(false)
    }
  }, [copia, t])

  useTeclaConcluir(() => void salvar())

  const escolha = escolhaImpressoraEscPos(lista ?? { filas: [], portas: [] }, copia.impressoraEscPos)
  const semLista = lista !== null && lista.filas.length === 0 && lista.portas.length === 0

  return (
    <div ref={painel} className="flex h-full min-h-0 flex-col" data-tela="configuracao">
      <div className="min-h-0 flex-1 overflow-y-auto p-4" onKeyDown={aoEnter}>
        <div className="mx-auto grid max-w-6xl gap-4 lg:grid-cols-2">
          <Secao titulo={t('config.operacao')}>
            {operacao.map(({ campo, chave }) => (
              <Interruptor
                key={campo}
                id={campo}
                rotulo={t(`config.${chave}`)}
                ajuda={t(`config.${chave}Help`)}
                marcado={copia[campo]}
                aoMudar={(v) => mudar(campo, v)}
              />
            ))}
          </Secao>
          <div className="flex flex-col gap-4">
            <Secao titulo={t('config.grupoDav')}>
              <Interruptor
                id="imprimirDavDireto"
                rotulo={t('config.imprimirDavDireto')}
                ajuda={t('config.imprimirDavDiretoHelp')}
                marcado={copia.imprimirDavDireto}
                aoMudar={(v) => mudar('imprimirDavDireto', v)}
              />
            </Secao>
            <Secao titulo={t('config.impressora')}>
              <Campo rotulo={t('config.impressoraSelect')} htmlFor="impressoraEscPos">
                <Select
                  value={escolha.valor}
                  onValueChange={(v) => {
                    const nome = nomeDaEscolha(escolha, v)
                    if (nome !== null) mudar('impressoraEscPos', nome)
                  }}
                >
                  <SelectTrigger id="impressoraEscPos" data-campo="impressoraEscPos" data-foco-inicial="">
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    <SelectItem value={valorNenhuma}>{t('config.impressoraNenhuma')}</SelectItem>
                    {escolha.configurada ? (
                      <SelectGroup>
                        <GrupoRotulo>{t('config.impressoraConfigurada')}</GrupoRotulo>
                        <SelectItem value={escolha.configurada.valor}>{escolha.configurada.nome}</SelectItem>
                      </SelectGroup>
                    ) : null}
                    {escolha.portas.length > 0 ? (
                      <SelectGroup>
                        <GrupoRotulo>{t('config.impressoraPortas')}</GrupoRotulo>
                        {escolha.portas.map((o) => (
                          <SelectItem key={o.valor} value={o.valor}>
                            {o.nome}
                          </SelectItem>
                        ))}
                      </SelectGroup>
                    ) : null}
                    {escolha.filas.length > 0 ? (
                      <SelectGroup>
                        <GrupoRotulo>{t('config.impressoraFilas')}</GrupoRotulo>
                        {escolha.filas.map((o) => (
                          <SelectItem key={o.valor} value={o.valor}>
                            {o.nome}
                          </SelectItem>
                        ))}
                      </SelectGroup>
                    ) : null}
                  </SelectContent>
                </Select>
                {lista === null ? (
                  <p className="flex items-center gap-1.5 text-xs text-muted-foreground" data-estado-lista="procurando">
                    <Loader2 className="size-3 animate-spin" />
                    {t('config.impressoraProcurando')}
                  </p>
                ) : semLista ? (
                  <p className="text-xs text-muted-foreground" data-estado-lista="vazia">
                    {t('config.impressoraSemLista')}
                  </p>
                ) : null}
              </Campo>
              <div className="grid gap-4 sm:grid-cols-2">
                <Campo rotulo={t('config.impressoraModelo')} ajuda={t('config.impressoraModeloHelp')} htmlFor="impressoraModelo">
                  <Select value={copia.impressoraModelo} onValueChange={(v) => mudar('impressoraModelo', v)}>
                    <SelectTrigger id="impressoraModelo" data-campo="impressoraModelo">
                      <SelectValue />
                    </SelectTrigger>
                    <SelectContent>
                      {modelosImpressora.map((m) => (
                        <SelectItem key={m.valor} value={m.valor}>
                          {m.rotulo}
                        </SelectItem>
                      ))}
                    </SelectContent>
                  </Select>
                </Campo>
                <Campo rotulo={t('config.impressoraPaginaCodigo')} ajuda={t('config.impressoraPaginaCodigoHelp')} htmlFor="impressoraPaginaCodigo">
                  <Select value={copia.impressoraPaginaCodigo} onValueChange={(v) => mudar('impressoraPaginaCodigo', v)}>
                    <SelectTrigger id="impressoraPaginaCodigo" data-campo="impressoraPaginaCodigo">
                      <SelectValue />
                    </SelectTrigger>
                    <SelectContent>
                      {paginasCodigo.map((p) => (
                        <SelectItem key={p} value={p}>
                          {p}
                        </SelectItem>
                      ))}
                    </SelectContent>
                  </Select>
                </Campo>
                <Campo rotulo={t('config.impressoraColunas')}>
                  <div data-campo="impressoraColunas">
                    <NumberStepper value={copia.impressoraColunas} min={limitesColunas.min} max={limitesColunas.max} onChange={(v) => mudar('impressoraColunas', v)} />
                  </div>
                </Campo>
                <Campo rotulo={t('config.impressoraPular')}>
                  <div data-campo="impressoraPular">
                    <NumberStepper value={copia.impressoraPular} min={limitesPular.min} max={limitesPular.max} onChange={(v) => mudar('impressoraPular', v)} />
                  </div>
                </Campo>
              </div>
              <Interruptor
                id="impressoraCortarPapel"
                rotulo={t('config.impressoraCortarPapel')}
                marcado={copia.impressoraCortarPapel}
                aoMudar={(v) => mudar('impressoraCortarPapel', v)}
              />
            </Secao>
          </div>
        </div>
      </div>
      <footer className="flex shrink-0 justify-end border-t bg-background px-4 py-3">
        <Button data-acao="salvar" disabled={salvando} onClick={() => void salvar()}>
          {salvando ? <Loader2 className="animate-spin" /> : <Save />}
          {salvando ? t('config.saving') : t('config.save')}
          <Kbd variant="on-primary">F6</Kbd>
        </Button>
      </footer>
      <ConfirmDialog
        aberta={salvoAberto}
        titulo={t('config.saved')}
        descricao={t('config.closeQuestion')}
        aoResponder={(sim) => {
          setSalvoAberto(false)
          if (sim) aoSair()
        }}
      />
    </div>
  )
}

function GrupoRotulo({ children }: { children: ReactNode }) {
  return <div className="px-2 pb-1 pt-2 text-xs font-semibold text-muted-foreground">{children}</div>
}
