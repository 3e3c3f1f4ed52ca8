#include "fiscal/nfse/providers/govdigital_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// Any other negative occurrence is -1, any value above 1 is 0.
int OcGovDigital(int ocorrencias) {
  return ocorrencias < 0 ? -1 : (ocorrencias > 1 ? 0 : ocorrencias);
}

// A country code as four digits, a longer one cut to its first four.
std::string PaisQuatroDigitos(int codigo) {
  return rtl::PadLeft(std::to_string(codigo), 4, '0').substr(0, 4);
}

}  // namespace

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

// ---- 2.01 ------------------------------------------------------------------------------------

// The declaration's children in GovDigital 2.01's order; none of the base's later groups.
TNoXml TNFSeW_GovDigital201::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = IniciarInfDeclaracaoPrestacaoServico();
  const TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, OcGovDigital(NrOcorrCompetencia),
        n.Competencia, "Data e Hora de Emissão");
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarConstrucaoCivil());
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2,
        OcGovDigital(NrOcorrRegimeEspecialTributacao),
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1,
        OcGovDigital(NrOcorrOptanteSimplesNacional), p.SimNaoToStr(n.OptanteSimplesNacional),
        "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, OcGovDigital(NrOcorrIncentCultural),
        p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural");
  Anexar(*e, GerarComExt());
  Anexar(*e, GerarEvento());
  return e;
}

// TpImunidade only for an immune service; then the real estate and the operation type.
TNoXml TNFSeW_GovDigital201::GerarServico() {
  const TNFSe& n = NFSe();
  NrOcorrTpImunidade = n.Servico.ExigibilidadeISS == exiImunidade ? 0 : -1;
  TNoXml e = TNFSeW_GovDigital200::GerarServico();
  Anexar(*e, GerarIBSCBSImovel(n.IBSCBS.imovel));
  if (n.IBSCBS.tpOper != togNenhum)
    Campo(*e, tcStr, "#1", "TpOper", 1, 1, 0, tpOperGovNFSeToStr(n.IBSCBS.tpOper));
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarValores() {
  TNoXml e = TNFSeW_GovDigital200::GerarValores();
  const TValores& v = NFSe().Servico.Valores;
  Campo(*e, tcDe2, "#1", "AliquotaPisProprio", 1, 4, 0, v.AliquotaPis);
  Campo(*e, tcDe2, "#1", "AliquotaCofinsProprio", 1, 4, 0, v.AliquotaCofins);
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Art.empty()) return nullptr;
  const int obra = c.CodigoObra.empty() ? 0 : 1;
  TNoXml e = CriarElemento("ConstrucaoCivil");
  Campo(*e, tcStr, "#51", "CodigoObra", 1, 15, obra, c.CodigoObra, "Código da Obra");
  Campo(*e, tcStr, "#52", "Art", 1, 15, 1 - obra, c.Art, "Arte");
  Campo(*e, tcStr, "#53", "InscImobFisc", 1, 30, 0, c.inscImobFisc);
  Campo(*e, tcStr, "#54", "IdObra", 1, 15, obra, c.CodigoObra, "Código da Obra");
  Campo(*e, tcInt, "#54", "CCIB", 8, 8, 0, c.Cib);
  Anexar(*e, GerarEnderecoObra());
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarEnderecoObra() {
  const TEndereco& a = NFSe().ConstrucaoCivil.Endereco;
  if (a.Endereco.empty()) return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#53", "Endereco", 1, 125, 0, a.Endereco, "Logradouro");
  Campo(*e, tcStr, "#54", "Numero", 1, 10, 0, a.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#55", "Complemento", 1, 80, 0, a.Complemento, "Complemento");
  Campo(*e, tcStr, "#56", "Bairro", 1, 60, 0, a.Bairro, "Bairro");
  Campo(*e, tcStr, "#57", "CodigoMunicipio", 1, 7, 0, a.CodigoMunicipio,
        "Código IBGE do município");
  Campo(*e, tcStr, "#57", "Uf", 2, 2, 0, a.UF, "Sigla da UF");
  Campo(*e, tcStr, "#58", "CodigoPais", 4, 4, 0, PaisQuatroDigitos(a.CodigoPais));
  Campo(*e, tcStr, "#59", "Cep", 1, 8, 0, a.CEP, "CEP");
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarEvento() {
  const TEvento& v = NFSe().Servico.Evento;
  if (v.xNome.empty()) return nullptr;
  TNoXml e = CriarElemento("AtvEvento");
  Campo(*e, tcStr, "#1", "Nome", 1, 255, 1, v.xNome);
  Campo(*e, tcDat, "#1", "DataInicio", 10, 10, 1, v.dtIni);
  Campo(*e, tcDat, "#1", "DataFim", 10, 10, 1, v.dtFim);
  if (!v.idAtvEvt.empty())
    Campo(*e, tcStr, "#1", "IdAtvEv", 1, 30, 1, v.idAtvEvt);
  else
    Anexar(*e, GerarGrupoEnderecoNacional());
  return e;
}

// The event's address; a state abbreviation, not the country, chooses the foreign group.
TNoXml TNFSeW_GovDigital201::GerarGrupoEnderecoNacional() {
  const TEndereco& a = NFSe().Servico.Evento.Endereco;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "Endereco", 1, 255, 1, a.Endereco);
  Campo(*e, tcStr, "#1", "Numero", 1, 60, 1, a.Numero);
  Campo(*e, tcStr, "#1", "Complemento", 1, 60, 0, a.Complemento);
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 1, a.Bairro);
  Campo(*e, tcStr, "#1", "CodigoMunicipio", 1, 7, 1, a.CodigoMunicipio);
  Campo(*e, tcStr, "#1", "Uf", 1, 60, 1, a.UF);
  Campo(*e, tcStr, "#1", "CodigoPais", 1, 4, 1, std::to_string(a.CodigoPais));
  if (!a.UF.empty())
    Anexar(*e, GerarGrupoEnderecoExterior());
  else
    Campo(*e, tcStr, "#1", "Cep", 8, 8, 1, a.CEP);
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarGrupoEnderecoExterior() {
  const TEndereco& a = NFSe().Servico.Evento.Endereco;
  TNoXml e = CriarElemento("EndExt");
  Campo(*e, tcStr, "#1", "CodigoEndPost", 1, 11, 1, a.CEP);
  Campo(*e, tcStr, "#1", "CidadeExterior", 1, 60, 1, a.xMunicipio);
  Campo(*e, tcStr, "#1", "EstProvRegExterior", 1, 60, 1, a.UF);
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarComExt() {
  const TComExterior& c = NFSe().Servico.comExt;
  if (c.tpMoeda < 1) return nullptr;
  TNoXml e = CriarElemento("ComExt");
  Campo(*e, tcStr, "#1", "MdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
  Campo(*e, tcStr, "#1", "VincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest));
  Campo(*e, tcInt, "#1", "TpMoeda", 3, 3, 1, c.tpMoeda);
  Campo(*e, tcDe2, "#1", "VServMoeda", 1, 15, 1, c.vServMoeda);
  Campo(*e, tcStr, "#1", "MecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
  Campo(*e, tcStr, "#1", "MecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
  Campo(*e, tcStr, "#1", "MovTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
  Campo(*e, tcInt, "#1", "Mdic", 1, 1, 1, c.mdic);
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarIBSCBSImovel(const TDadosimovel& imovel) {
  if (imovel.cCIB.empty() && imovel.ender.CEP.empty() && imovel.ender.endExt.cEndPost.empty())
    return nullptr;
  TNoXml e = CriarElemento("Imovel");
  if (!imovel.cCIB.empty())
    Campo(*e, tcStr, "#1", "CCIB", 1, 8, 1, imovel.cCIB);
  else
    Anexar(*e, GerarIBSCBSEndereco(imovel.ender));
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarIBSCBSEndereco(const TenderImovel& ender) {
  if (ender.CEP.empty() && ender.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "Endereco", 1, 255, 1, ender.xLgr);
  Campo(*e, tcStr, "#1", "Numero", 1, 60, 1, ender.nro);
  Campo(*e, tcStr, "#1", "Complemento", 1, 156, 0, ender.xCpl);
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 1, ender.xBairro);
  const TendExt& x = ender.endExt;
  if (!x.cEndPost.empty() && !x.xCidade.empty() && !x.xEstProvReg.empty()) {
    Anexar(*e, GerarIBSCBSEnderecoExterior(x));
    return e;
  }
  Campo(*e, tcStr, "#1", "CodigoMunicipio", 7, 7, 0, std::to_string(ender.CodigoMunicipio));
  Campo(*e, tcStr, "#1", "Uf", 1, 2, 0, ender.UF);
  Campo(*e, tcStr, "#1", "CodigoPais", 4, 4, 0, rtl::PadLeft(std::to_string(x.cPais), 4, '0'));
  Campo(*e, tcStr, "#1", "Cep", 1, 8, 0, ender.CEP);
  return e;
}

TNoXml TNFSeW_GovDigital201::GerarIBSCBSEnderecoExterior(const TendExt& endExt) {
  TNoXml e = CriarElemento("EndExt");
  Campo(*e, tcStr, "#1", "CodigoEndPost", 1, 11, 1, endExt.cEndPost);
  Campo(*e, tcStr, "#1", "CidadeExterior", 1, 60, 1, endExt.xCidade);
  Campo(*e, tcStr, "#1", "EstProvRegExterior", 1, 60, 1, endExt.xEstProvReg);
  return e;
}

void TNFSeR_GovDigital201::LerIniComercioExterior(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "ComercioExterior");
  if (!s.Existe()) return;
  TComExterior& c = NFSe().Servico.comExt;
  bool ok = false;
  // "2" is the code "02".
  const auto dois = [&s](const char* chave) {
    return rtl::IntToStrZero(rtl::StrToIntDef(s.S(chave, "00"), 0), 2);
  };
  c.mdPrestacao = StrTomdPrestacao(ok, s.S("mdPrestacao", "0"));
  c.vincPrest = StrTovincPrest(ok, s.S("vincPrest", "0"));
  c.tpMoeda = s.I("tpMoeda");
  c.vServMoeda = s.N("vServMoeda");
  c.mecAFComexP = StrTomecAFComexP(ok, dois("mecAFComexP"));
  c.mecAFComexT = StrTomecAFComexT(ok, dois("mecAFComexT"));
  c.movTempBens = StrToMovTempBens(ok, s.S("movTempBens", "0"));
  c.mdic = s.I("mdic");
}

void TNFSeR_GovDigital201::LerIniEvento(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Evento");
  if (!s.Existe()) return;
  TEvento& e = NFSe().Servico.Evento;
  e.xNome = s.S("RazaoSocial", s.S("xNome"));
  e.dtIni = s.DataHoraEstrita("dtIni", rtl::Now());
  e.dtFim = s.DataHoraEstrita("dtFim", rtl::Now());
  e.idAtvEvt = s.S("idAtvEvt");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGovDigital201::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_GovDigital201>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderGovDigital201::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_GovDigital201>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

// ---- 2.00 provider ---------------------------------------------------------------------------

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
  const std::string codigo = EscaparValorXml(c.CodCancelamento);
  std::string codigos = ElementoXml(p2 + "CMotivo", codigo);
  if (codigoCancelamento_) codigos = ElementoXml(p2 + "CodigoCancelamento", codigo) + codigos;
  const std::string ident = ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
                            PrestadorCpfCnpj(p2) +
                            ElementoXml(p2 + "CodigoMunicipio", std::to_string(c.CodMunicipio)) +
                            p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + p.NameSpace2 + ">" +
                   ElementoXml(p2 + "IdentificacaoNfse", ident) + codigos +
                   ElementoXml(p2 + "XMotivo", EscaparValorXml(rtl::Trim(c.MotCancelamento))) +
                   "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
                   "CancelarNfseEnvio>";
}

}  // namespace nfse
