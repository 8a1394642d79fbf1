// A new sangria or suprimento: the related person, the amount and the reason. With a
// thermal printer the local receipt prints right after saving; without one the back
// office's receipt opens as a PDF.
import { useEffect, useRef, useState } from 'react'
import { CampoPessoa, type PessoaEscolhida } from '../../../cadastros/pessoas/selecao'
import { textoDoErro } from '../../../dados/sql'
import { imprimeDireto, useImpressaoAoConcluir } from '../../../impressao/servico'
import { useTraducao } from '../../../shell/i18n'
import {
  Button,
  CurrencyInputTotal,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Kbd,
  Label,
  toast,
  useEnterComoTab,
} from '../../../shell/ui'
import { gavetaService } from '../gavetaService'
import { corpoDoMovimento, movimentoCaixaService, type MovimentoCaixa, type TipoMovimento } from './movimentoCaixaService'
import { useImpressaoMovimentoCaixa } from './useImpressaoMovimentoCaixa'

export interface PropsDialogoNovoMovimento {
  aberto: boolean
  tipo: TipoMovimento
  caixaId: number
  fechar: () => void
  aoSalvar?: (registro: MovimentoCaixa) => void
  aoPdf: (url: string, titulo: string) => void
}

const sufixo = (tipo: TipoMovimento) => (tipo === 'sangria' ? 'Sangria' : 'Suprimento')

export function DialogoNovoMovimento({ aberto, tipo, caixaId, fechar, aoSalvar, aoPdf }: PropsDialogoNovoMovimento) {
  const { t } = useTraducao()
  const [pessoa, setPessoa] = useState<PessoaEscolhida | null>(null)
  const [valor, setValor] = useState<number | null>(0)
  const [obs, setObs] = useState('')
  const [salvando, setSalvando] = useState(false)
  const [oculto, setOculto] = useState(false)
  const salvandoRef = useRef(false)
  const valorRef = useRef<HTMLInputElement>(null)
  const enterComoTab = useEnterComoTab()
  const imprimir = useImpressaoAoConcluir()
  const { documentoDoMovimento } = useImpressaoMovimentoCaixa()

  useEffect(() => {
    if (!aberto) return
    setPessoa(null)
    setValor(0)
    setObs('')
    setOculto(false)
  }, [aberto])

  const confirmar = async () => {
    if (salvandoRef.current) return
    const checado = corpoDoMovimento(pessoa?.id, valor, obs)
    if (!checado.ok) {
      toast.error(t('caixa.movimento.' + checado.erro))
      return
    }
    salvandoRef.current = true
    setSalvando(true)
    try {
      const sucesso = () => {
        toast.success(t('caixa.movimento.sucesso' + sufixo(tipo)))
        void gavetaService.aoConcluir(tipo)
      }
      if (imprimir.temImpressora) {
        const registro = await movimentoCaixaService.registrar(tipo, caixaId, checado.corpo)
        sucesso()
        aoSalvar?.(registro)
        setOculto(true)
        imprimir.aoConcluir(documentoDoMovimento(tipo, registro), {
          rotulo: t('caixa.movimento.documento' + sufixo(tipo)),
          direto: imprimeDireto('movimento'),
          aoTerminar: fechar,
        })
      } else {
        const salvo = await movimentoCaixaService.registrarComCupom(tipo, caixaId, checado.corpo)
        sucesso()
        aoSalvar?.(salvo.registro)
        fechar()
        if (salvo.cupomUrl !== null) aoPdf(salvo.cupomUrl, t('caixa.movimento.titulo' + sufixo(tipo)))
        else toast.error(t('caixa.movimento.erroCupom'))
      }
    } catch (erro) {
      toast.error(textoDoErro(erro, t('caixa.movimento.erro')))
    } finally {
      salvandoRef.current = false
      setSalvando(false)
    }
  }

  const aoTeclar = (e: React.KeyboardEvent<HTMLDivElement>) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault()
      e.stopPropagation()
      void confirmar()
      return
    }
    enterComoTab(e)
  }

  const pedirFechar = () => {
    if (!salvandoRef.current) fechar()
  }

  return (
    <>
      <Dialog open={aberto && !oculto} onOpenChange={(v) => !v && pedirFechar()}>
        <DialogContent className="w-[min(34rem,calc(100vw-2rem))]" data-testid="dialogo-novo-movimento" data-tipo={tipo} onKeyDown={aoTeclar}>
          <DialogHeader>
            <DialogTitle>{t('caixa.movimento.titulo' + sufixo(tipo))}</DialogTitle>
            <DialogDescription>{t('caixa.movimento.descricao' + sufixo(tipo))}</DialogDescription>
          </DialogHeader>
          <div className="flex flex-col gap-3">
            <CampoPessoa
              label={t('caixa.movimento.relacionado')}
              placeholder={t('caixa.movimento.relacionadoPlaceholder')}
              required
              hideCreate
              focoInicial
              disabled={salvando}
              tipoPessoa={['cliente', 'fornecedor']}
              value={pessoa}
              onChange={(p) => {
                setPessoa(p)
                // the field turns into the chosen person's card; the amount comes next
                if (p) setTimeout(() => valorRef.current?.focus(), 0)
              }}
            />
            <div className="flex flex-col gap-1.5">
              <Label htmlFor="movimento-valor">{t('caixa.movimento.valor')}</Label>
              <CurrencyInputTotal id="movimento-valor" ref={valorRef} value={valor} onChange={setValor} disabled={salvando} />
            </div>
            <div className="flex flex-col gap-1.5">
              <Label htmlFor="movimento-obs">
                {t('caixa.movimento.observacao')}
                <span className="text-destructive"> *</span>
              </Label>
              <Input
                id="movimento-obs"
                value={obs}
                placeholder={t('caixa.movimento.observacaoPlaceholder')}
                onChange={(e) => setObs(e.target.value)}
                disabled={salvando}
                maxLength={500}
              />
            </div>
          </div>
          <DialogFooter>
            <Button onClick={() => void confirmar()} disabled={salvando} data-testid="confirmar-movimento">
              <Kbd variant="on-primary">Ctrl+Enter</Kbd>
              {salvando ? t('caixa.movimento.salvando') : t('caixa.movimento.confirmar')}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      {imprimir.dialogo}
    </>
  )
}
