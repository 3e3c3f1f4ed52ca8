#include "fiscal/nfse/providers/nfonline_abrasf.h"

#include <cctype>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

// One message in the vendor's answer form, its texts escaped.
std::string RetornoNFOnline(const std::string& codigo, const std::string& mensagem) {
  return "<retorno><mensagem><codigo>" + EscaparValorXml(codigo) + "</codigo><Mensagem>" +
         EscaparValorXml(mensagem) + "</Mensagem><Correcao></Correcao></mensagem></retorno>";
}

// An occurrence option as the field writer takes it: below 0 never, above 1 optional.
int OcNFOnline(int o) { return o < 0 ? -1 : (o > 1 ? 0 : o); }

bool SoDigitosNFOnline(const std::string& s) {
  if (s.empty()) return false;
  for (const unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// "DD/MM/YYYY" and "hh:nn:ss"; 0 for what does not read so.
rtl::TDateTime DataHoraNFOnline(const std::string& data, const std::string& hora) {
  rtl::TDateTime d = 0;
  if (data.size() != 10 || data[2] != '/' || data[5] != '/' ||
      !SoDigitosNFOnline(data.substr(0, 2) + data.substr(3, 2) + data.substr(6, 4)) ||
      !rtl::TryEncodeDate(std::stoi(data.substr(6, 4)), std::stoi(data.substr(3, 2)),
                          std::stoi(data.substr(0, 2)), d))
    return 0;
  rtl::TDateTime h = 0;
  if (hora.size() == 8 && hora[2] == ':' && hora[5] == ':' &&
      SoDigitosNFOnline(hora.substr(0, 2) + hora.substr(3, 2) + hora.substr(6, 2)) &&
      rtl::TryEncodeTime(std::stoi(hora.substr(0, 2)), std::stoi(hora.substr(3, 2)),
                         std::stoi(hora.substr(6, 2)), 0, h))
    d += h;
  return d;
}

// The multipart form of the batch; every other service is the base's refusal.
class TClienteNFOnline : public TRUViNFSeXWebserviceMulti1 {
public:
  TClienteNFOnline(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMulti1(owner, metodo, url, "POST") {
    parteArquivo_ = "arquivo";
    linhaTipoArquivo_ = "Content-Type:  multipart/form-data";
  }

  std::string Recepcionar(const std::string&, const std::string& aMSG) override {
    SetMsgOrig(aMSG);
    return Executar("", aMSG, {}, {});
  }

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    if (aXML.find("%PDF-") != std::string::npos) return "";
    std::string s = RemoverDeclaracaoXML(ConverterXMLParaUTF8(aXML));
    if (s.find("{\"") != std::string::npos && s.find("\":\"") != std::string::npos) {
      const rtl::TJson j = rtl::TJson::Parse(s);
      return RetornoNFOnline(DecodificarEntidadesXml(j.GetString("status")),
                     DecodificarEntidadesXml(j.GetString("detalhes")));
    }
    s = TRUViNFSeXWebserviceMulti1::TratarXmlRetornado(s);
    if (s.find('<') == std::string::npos || s.find('>') == std::string::npos)
      return RetornoNFOnline("", rtl::Trim(dfe::NormalizarQuebrasLinha(DecodificarEntidadesXml(s))));
    s = dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(
        RemoverDeclaracaoXML(DecodificarEntidadesXml(s))));
    return rtl::Trim(rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll));
  }
};

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_NFOnline203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  DivAliq100 = false;
  GerarEnderecoExterior = true;
}

TNoXml TNFSeW_NFOnline203::GerarInfDeclaracaoPrestacaoServico() {
  DefinirIDDeclaracao();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  const std::string& identificador = p.GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) e->SetAttribute(identificador, n.InfID.ID);

  Campo(*e, tcStr, "#4", "Id", 1, 15, OcNFOnline(NrOcorrID), n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, OcNFOnline(NrOcorrCompetencia),
        n.Competencia);
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  // Only a purchaser apart from the taker, as the other IBS/CBS writers give it.
  if (!n.IBSCBS.dest.xNome.empty()) Anexar(*e, GerarIBSCBSDest(n.IBSCBS.dest));
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 1,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
        p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, 1, p.SimNaoToStr(n.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  Campo(*e, tcStr, "#9", "UsoConsumoPessoal", 1, 1, 1, indFinalToStr(n.IBSCBS.indFinal));
  Campo(*e, tcStr, "#9", "TipoEnteGovernamental", 1, 1, 0,
        dfe::TpEnteGovToStr(n.IBSCBS.tpEnteGov));
  Campo(*e, tcStr, "#9", "ServicoResultadoOutroPais", 2, 2, 0,
        CodigoPaisToSiglaPais(n.Servico.Valores.tribMun.cPaisResult));
  Campo(*e, tcStr, "#9", "PaisPrestacao", 2, 2, 0, CodigoPaisToSiglaPais(n.Servico.CodigoPais));
  return e;
}

TNoXml TNFSeW_NFOnline203::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
        "Indicador de ISS Retido");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 0,
        rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, 1, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "CodigoTributacaoNacional", 1, 6, 1, s.CodigoServicoNacional);
  Campo(*e, tcStr, "#38", "CodigoNBS", 1, 9, 1, s.CodigoNBS);
  Campo(*e, tcStr, "#38", "CodigoClassificacaoTributaria", 6, 6, 1,
        n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  Campo(*e, tcStr, "#38", "CodigoIndicadorOperacaoFornecimento", 6, 6, 1, n.IBSCBS.cIndOp);
  return e;
}

TNoXml TNFSeW_NFOnline203::GerarValores() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TIBSCBSNfse& ibs = n.infNFSe.IBSCBS;
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* tag, int tamanho, int oc, double x) {
    Campo(*e, tcDe2, "#13", tag, 1, tamanho, oc, x);
  };
  valor("ValorServicos", 15, 1, v.ValorServicos);
  valor("ValorDeducoes", 15, 0, v.ValorDeducoes);
  valor("ValorPis", 15, 0, v.ValorPis);
  valor("ValorCofins", 15, 0, v.ValorCofins);
  valor("ValorInss", 15, 0, v.ValorInss);
  valor("ValorIr", 15, 0, v.ValorIr);
  valor("ValorCsll", 15, 0, v.ValorCsll);
  valor("OutrasRetencoes", 15, 0, v.OutrasRetencoes);
  valor("ValTotTributos", 15, 0, v.ValorTotalTributos);
  valor("ValorIss", 15, 0, v.ValorIss);
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, OcNFOnline(NrOcorrAliquota),
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  valor("PercentualReducaoIBS", 7, 0, ibs.valores.mun.pRedAliqMun);
  valor("PercentualReducaoCBS", 7, 0, ibs.valores.fed.pRedAliqCBS);
  valor("AliquotaIBS", 7, 0, ibs.valores.mun.pIBSMun);
  valor("AliquotaCBS", 7, 0, ibs.valores.fed.pCBS);
  valor("ValorIBS", 7, 0, ibs.totCIBS.gIBS.vIBSTot);
  valor("ValorCBS", 7, 0, ibs.totCIBS.gCBS.vCBS);
  // As the note holds it, where Servico has it as digits.
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, n.Servico.CodigoMunicipio);
  return e;
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderNFOnline203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.NumMaxRpsGerar = 1;
  g.NumMaxRpsEnviar = 50;
  g.FormatoArqEnvioSoap = tfaTxt;
  g.FormatoArqRetornoSoap = g.FormatoArqRetorno = tfaJson;
  g.ModoEnvio = meLoteAssincrono;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  DefinirTodosSchemas("nfse.xsd");
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderNFOnline203, TNFSeW_NFOnline203, TNFSeR_NFOnline203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderNFOnline203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteNFOnline>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderNFOnline203::LerMensagensRetorno(const TRUViXmlNode* e,
                                                       TNFSeWebserviceResponse& r,
                                                       const std::string& lista,
                                                       const std::string& mensagem) {
  if (e == nullptr) return;
  const TRUViXmlNode* l = lista.empty() ? nullptr : Filho(e, lista);
  if (l == nullptr) l = e;
  for (const TRUViXmlNode* i : Filhos(l, mensagem)) {
    std::string msg = Texto(i, "Mensagem");
    std::string codigo = Texto(i, "codigo");
    if (msg.empty()) {
      msg = codigo;
      if (msg.size() > 5) {
        if (msg.rfind("XSD Error", 0) == 0) {
          codigo = rtl::OnlyNumber(msg.substr(10, 5));
          msg = rtl::Trim(msg.size() > 15 ? msg.substr(15) : "");
        } else {
          codigo = rtl::Trim(msg.substr(0, 5));
          if (SoDigitosNFOnline(codigo))
            msg = rtl::Trim(msg.size() > 7 ? msg.substr(7) : "");
          else if (Texto(l, "situacao_codigo_nfse") == "1")
            codigo = "00000";
        }
      }
    }
    if (codigo == "00000" || codigo == "00001")
      AdicionarAlerta(r, codigo, msg);
    else
      AdicionarErro(r, codigo, msg);
  }
}

void TRUViNFSeProviderNFOnline203::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const bool comNFSe = r.ArquivoRetorno.find("<nfse>") != std::string::npos;
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "mensagem");
    r.Sucesso = r.Erros.Count() == 0;
    const auto lerNf = [&r](const TRUViXmlNode* nf) {
      if (nf == nullptr) return;
      r.NumeroNota = Texto(nf, "numero_nfse");
      r.SerieNota = Texto(nf, "serie_nfse");
      r.Data = DataHoraNFOnline(Texto(nf, "data_nfse"), Texto(nf, "hora_nfse"));
      r.Link = rtl::StringReplace(Texto(nf, "link_nfse"), "&amp;", "&", rtl::rfReplaceAll);
      r.Protocolo = r.CodigoVerificacao = Texto(nf, "cod_verificador_autenticidade");
      r.Situacao = Texto(nf, "situacao_codigo_nfse");
      r.DescSituacao = Texto(nf, "situacao_descricao_nfse");
    };
    const auto resumir = [&r] {
      TNFSeResumoCollectionItem& i = r.Resumos.New();
      i.NumeroNota = r.NumeroNota;
      i.SerieNota = r.SerieNota;
      i.Data = r.Data;
      i.Link = r.Link;
      i.Protocolo = r.Protocolo;
      i.CodigoVerificacao = r.CodigoVerificacao;
      i.Situacao = r.Situacao;
      i.DescSituacao = r.DescSituacao;
    };
    if (!comNFSe) {
      lerNf(&raiz);
      resumir();
      return;
    }
    const std::vector<TRUViXmlNode*> nfses = Filhos(&raiz, "nfse");
    if (nfses.empty()) {
      if (r.Sucesso) AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TRUViXmlNode* nfse : nfses) {
      const TRUViXmlNode* rps = Filho(nfse, "rps");
      const std::string numeroRps = rps == nullptr ? "" : Texto(rps, "nro_recibo_provisorio");
      lerNf(Filho(nfse, "nf"));
      resumir();
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      CarregarESalvar(nota, *nfse);
    }
  });
}

}  // namespace nfse
