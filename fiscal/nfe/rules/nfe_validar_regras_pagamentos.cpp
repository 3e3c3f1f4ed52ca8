// The transporter, invoice and payment rules of the business-rule check, and the group of
// rules only an NFC-e passes.
#include "fiscal/nfe/rules/nfe_validar_regras_internal.h"

#include <array>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_util.h"
#include "platform/rtl/strings.h"

namespace nfe::regras {

namespace {

// States that refuse NFC-e home delivery; "XX" holds the place, no state is listed.
constexpr std::array<std::string_view, 1> kUFsSemEntregaDomicilio = {"XX"};

bool VeiculoInformado(const TVeiculo& veic) {
  return !Vazio(veic.placa) || !Vazio(veic.UF) || !Vazio(veic.RNTC);
}

TValor SomaPagamentos(const TpagCollection& pag) {
  TValor soma = 0;
  for (const TpagCollectionItem& p : pag) soma += V(p.vPag);
  return soma;
}

}  // namespace

void RegrasTransportador(TVerificacao& v) {
  const TTransporta& t = v.nfe.Transp.Transporta;
  if (!Vazio(t.CNPJCPF)) {
    const std::size_t tamanho = Normalizado(t.CNPJCPF).size();
    if (tamanho > 13 && !dfe::CNPJValido(t.CNPJCPF))
      v.Erro("542-Rejeição: CNPJ do Transportador inválido");
    if (tamanho < 12 && !dfe::CPFValido(t.CNPJCPF))
      v.Erro("543-Rejeição: CPF do Transportador inválido");
  }
  if (!Vazio(t.IE) && Vazio(t.UF)) v.Erro("559-Rejeição: UF do Transportador não informada");
  if (!Vazio(t.IE) && !dfe::IEValida(t.IE, t.UF))
    v.Erro("544-Rejeição: IE do Transportador inválida");
}

void RegraGrupoPagamento55(TVerificacao& v) {
  if (VersaoAbaixoDe(v.nfe, 400)) {
    if (!v.nfe.pag.Empty())
      v.Erro("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
  } else if (v.nfe.pag.Empty()) {
    v.Erro("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
  }
}

void RegrasVeiculoEFatura55(TVerificacao& v) {
  const TNFe& n = v.nfe;
  if (n.Ide.idDest == doInterestadual &&
      (VeiculoInformado(n.Transp.veicTransp) || !n.Transp.Reboque.Empty()))
    v.Erro("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");
  if (n.Ide.finNFe != fnNormal && n.Ide.finNFe != fnComplementar) return;

  const TFat& fat = n.Cobr.Fat;
  const TValor liquidoEsperado = V(fat.vOrig) - V(fat.vDesc);
  if (Maior(V(fat.vDesc), V(fat.vOrig)))
    v.Erro("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
  if (Difere(V(fat.vLiq), liquidoEsperado))
    v.Erro("902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
           "Desconto");

  const std::int64_t diaEmissao = EmMs(rtl::DateOf(n.Ide.dEmi));
  std::int64_t vencimentoAnterior = diaEmissao;
  TValor somaParcelas = 0;
  for (const TDupCollectionItem& dup : n.Cobr.Dup) {
    const std::int64_t vencimento = EmMs(dup.dVenc);
    if (dup.nDup.empty()) v.Erro("857-Rejeição: Número da parcela inválido ou não informado");
    if (vencimento < diaEmissao)
      v.Erro("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de "
             "Emissão");
    if (vencimento < vencimentoAnterior)
      v.Erro("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
             "vencimento da parcela anterior");
    vencimentoAnterior = vencimento;
    somaParcelas += V(dup.vDup);
  }
  if (!n.Cobr.Dup.Empty() && ((Maior(V(fat.vLiq), 0) && Menor(somaParcelas, V(fat.vLiq))) ||
                              Menor(somaParcelas, liquidoEsperado)))
    v.Erro("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
}

void RegrasNFCe(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const TIde& ide = n.Ide;
  const TTransp& transp = n.Transp;
  const TTransporta& transporta = transp.Transporta;
  const bool entregaDomicilio = ide.indPres == pcEntregaDomicilio;

  if (n.Dest.indIEDest != dfe::inNaoContribuinte)
    v.Erro("789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
  if (EmMs(ide.dEmi) < EmMs(v.agora) - 600 * 1000 &&
      (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN || ide.tpEmis == dfe::teSVCAN ||
       ide.tpEmis == dfe::teSVCRS))
    v.Erro("704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
  if (ide.dSaiEnt != 0) v.Erro("705-Rejeição: NFC-e com data de entrada/saída");
  if (ide.tpNF == dfe::tnEntrada) v.Erro("706-Rejeição: NFC-e para operação de entrada");
  if (ide.idDest != doInterna) v.Erro("707-NFC-e para operação interestadual ou com o exterior");
  if (ide.tpImp != dfe::tiNFCe && ide.tpImp != dfe::tiMsgEletronica)
    v.Erro("709-Rejeição: NFC-e com formato de DANFE inválido");
  if (ide.tpEmis == dfe::teSCAN) v.Erro("782-Rejeição: NFC-e não é autorizada pelo SCAN");
  if (ide.tpEmis == dfe::teSVCAN || ide.tpEmis == dfe::teSVCRS)
    v.Erro("783-Rejeição: NFC-e não é autorizada pela SVC");
  if (ide.finNFe != fnNormal) v.Erro("715-Rejeição: Rejeição: NFC-e com finalidade inválida");
  if (ide.indFinal == cfNao)
    v.Erro("716-Rejeição: NFC-e em operação não destinada a consumidor final");
  if (ide.indPres != pcPresencial && !entregaDomicilio)
    v.Erro("717-Rejeição: NFC-e em operação não presencial");
  if (entregaDomicilio) {
    for (std::string_view uf : kUFsSemEntregaDomicilio)
      if (n.Emit.EnderEmit.UF == uf)
        v.Erro("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
  }
  if (!ide.NFref.Empty()) v.Erro("708-Rejeição: NFC-e não pode referenciar documento fiscal");
  if (!Vazio(n.Emit.IEST))
    v.Erro("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
  if (entregaDomicilio && Vazio(n.Entrega->xLgr) && Vazio(n.Dest.EnderDest.xLgr))
    v.Erro("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
  if (!Vazio(n.Dest.IE)) v.Erro("729-Rejeição: NFC-e com informação da IE do destinatário");
  if (!Vazio(n.Dest.ISUF)) v.Erro("730-Rejeição: NFC-e com Inscrição Suframa");

  if (transp.modFrete != mfSemFrete && !entregaDomicilio) v.Erro("753-Rejeição: NFC-e com Frete");
  if (!entregaDomicilio &&
      (!Vazio(transporta.CNPJCPF) || !Vazio(transporta.xNome) || !Vazio(transporta.IE) ||
       !Vazio(transporta.xEnder) || !Vazio(transporta.xMun) || !Vazio(transporta.UF)))
    v.Erro("754-Rejeição: NFC-e com dados do Transportador");
  if (entregaDomicilio && (Vazio(transporta.CNPJCPF) || Vazio(transporta.xNome)))
    v.Erro("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
  const TretTransp& ret = transp.retTransp;
  if (Maior(V(ret.vServ), 0) || Maior(V(ret.vBCRet), 0) || Maior(V(ret.pICMSRet), 0) ||
      Maior(V(ret.vICMSRet), 0) || !Vazio(ret.CFOP) || ret.cMunFG > 0)
    v.Erro("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
  if (VeiculoInformado(transp.veicTransp))
    v.Erro("756-Rejeição: NFC-e com dados do veículo de Transporte");
  if (!transp.Reboque.Empty())
    v.Erro("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
  if (!Vazio(transp.vagao)) v.Erro("758-Rejeição: NFC-e com dados do Vagão de Transporte");
  if (!Vazio(transp.balsa)) v.Erro("759-Rejeição: NFC-e com dados da Balsa de Transporte");

  const TFat& fat = n.Cobr.Fat;
  if (!Vazio(fat.nFat) || Maior(V(fat.vOrig), 0) || Maior(V(fat.vDesc), 0) ||
      Maior(V(fat.vLiq), 0) || !n.Cobr.Dup.Empty())
    v.Erro("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
  if (n.pag.Empty()) v.Erro("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
  if (!Vazio(n.compra->xNEmp) || !Vazio(n.compra->xPed) || !Vazio(n.compra->xCont))
    v.Erro("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
  if (!Vazio(n.cana->safra) || !Vazio(n.cana->ref) || !n.cana->fordia.Empty() ||
      !n.cana->deduc.Empty())
    v.Erro("763-Rejeição: NFC-e com dados de aquisição de Cana");
}

void RegrasPagamento(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const bool nfce = n.Ide.modelo == 65;
  const TValor soma = SomaPagamentos(n.pag);
  const TValor vNF = V(n.Total.ICMSTot.vNF);
  const TValor vTroco = V(n.pag.vTroco);

  if (VersaoAbaixoDe(n, 400)) {
    if (nfce && Difere(soma, vNF))
      v.Erro("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota "
             "Fiscal");
    return;
  }
  const TpcnFinalidadeNFe fin = n.Ide.finNFe;
  if (fin == fnNormal || fin == fnComplementar) {
    if (nfce) {
      for (const TpagCollectionItem& p : n.pag) {
        if (p.tPag == fpSemPagamento) {
          v.Erro("899-Rejeição: Informado incorretamente o campo meio de pagamento");
          break;
        }
      }
      if (Menor(soma, vNF)) v.Erro("865-Rejeição: Total dos pagamentos menor que o total da nota");
    }
    if (!Difere(vTroco, 0) && Maior(soma, vNF))
      v.Erro("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior "
             "que o total da nota");
    if (Maior(vTroco, 0) && Difere(soma - vTroco, vNF))
      v.Erro("869-Rejeição: Valor do troco incorreto");
  } else if (fin == fnDevolucao) {
    for (const TpagCollectionItem& p : n.pag)
      if (p.tPag != fpSemPagamento)
        v.Erro("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
               "Pagamento");
  }
}

}  // namespace nfe::regras
