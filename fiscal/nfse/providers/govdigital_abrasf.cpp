#include "fiscal/nfse/providers/govdigital_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

TNoXml TNFSeW_GovDigital200::GerarServico() {
  TNoXml e = TNFSeW_ABRASF2Familia::GerarServico();
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const bool brasil = s.CodigoPais == 1058;
  Campo(*e, dfe::tcInt, "#32", "MunicipioPrestacao", 7, 7, brasil ? 1 : 0,
        s.CodigoMunicipioLocalPrestacao);
  Campo(*e, dfe::tcInt, "#41", "PaisPrestacao", 4, 4, 0, s.CodigoPais);
  Campo(*e, dfe::tcStr, "#32", "CodigoNBS", 1, 9, 0, s.CodigoNBS);
  Campo(*e, dfe::tcStr, "#32", "CIndOp", 6, 6, 0, s.INDOP);
  // In Brazil without a regular-taxation class the classification travels as CClassTribReg.
  const std::string reg = n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg;
  if (brasil) {
    Campo(*e, dfe::tcStr, "#32", "CClassTribReg", 6, 6, 0, !reg.empty() ? reg : s.cClassTrib);
    if (!reg.empty()) Campo(*e, dfe::tcStr, "#32", "CClassTrib", 6, 6, 0, s.cClassTrib);
  }
  return e;
}

TNoXml TNFSeW_GovDigital200::GerarValores() {
  TNoXml e = TNFSeW_ABRASF2Familia::GerarValores();
  const TValores& v = NFSe().Servico.Valores;
  if (v.ValorPis <= 0 && v.ValorCofins <= 0) return e;
  std::string cst = CSTPisNFSeToStr(v.CSTPis);
  if (cst.empty()) cst = CSTToStr(v.tribFed.CST);
  if (cst.empty()) cst = "01";
  Campo(*e, dfe::tcStr, "#1", "CST", 2, 2, 1, cst);
  const int codigo = rtl::StrToIntDef(cst, 0);
  if (codigo != 0 && codigo != 8 && codigo != 9) {
    std::string tipo = tpRetPisCofinsToStr(v.tpRetPisCofins);
    if (tipo.empty()) tipo = tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins);
    if (tipo.empty()) tipo = "1";
    Campo(*e, dfe::tcStr, "#1", "TpRetPisCofins", 1, 1, 1, tipo);
  }
  return e;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGovDigital200::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_GovDigital200>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

void TRUViNFSeProviderGovDigital200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                              TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident = ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
                            PrestadorCpfCnpj(p2) +
                            ElementoXml(p2 + "CodigoMunicipio", std::to_string(c.CodMunicipio)) +
                            p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + p.NameSpace2 + ">" +
                   ElementoXml(p2 + "IdentificacaoNfse", ident) +
                   ElementoXml(p2 + "CMotivo", EscaparValorXml(c.CodCancelamento)) +
                   ElementoXml(p2 + "XMotivo", EscaparValorXml(rtl::Trim(c.MotCancelamento))) +
                   "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
                   "CancelarNfseEnvio>";
}

}  // namespace nfse
