#include "fiscal/nfse/providers/cta_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

// From text to value the first row wins: "2" is ttTribnoMunIsento, "3" ttTribnoMunSuspensa.
constexpr detail::TPar<TTipoTributacaoRPS> kCtaTipoTributacao[] = {
    {"0", ttTribnoMun},          {"1", ttTribforaMun},          {"2", ttTribnoMunIsento},
    {"2", ttTribforaMunIsento},  {"2", ttTribnoMunImune},       {"2", ttTribforaMunImune},
    {"3", ttTribnoMunSuspensa},  {"3", ttTribforaMunSuspensa},  {"4", ttSimplesNacional},
    {"5", ttRetidonoMun}};

constexpr int kCtaSlots = 5;

std::string LinkSemAmp(const std::string& link) {
  return rtl::StringReplace(link, "&amp;", "&", rtl::rfReplaceAll);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_CTA200::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("Rps"));
  TRUViXmlNode& raiz = *Document().Root();
  Anexar(raiz, GerarIdentificacaoRps());
  Anexar(raiz, GerarServicos());
  Anexar(raiz, GerarValores());
  Anexar(raiz, GerarInformacoes());
  Anexar(raiz, GerarValoresRetencoes());
  Campo(raiz, tcStr, "#1", "Observacoes", 1, 190, 1, NFSe().OutrasInformacoes);
  Anexar(raiz, GerarTomador());
  Anexar(raiz, GerarEndereco());
  return true;
}

TNoXml TNFSeW_CTA200::GerarIdentificacaoRps() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("IdentificacaoRps");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, rtl::OnlyNumber(n.IdentificacaoRps.Numero),
        "Numero do RPS");
  Campo(*e, tcDatHor, "#2", "DataDeEmissao", 19, 19, 1, n.DataEmissaoRps,
        "Data e Hora de Emissão");
  // "mm-yyyy", measured against its own seven characters.
  const std::string competencia =
      n.Competencia == 0 ? std::string()
                         : rtl::FormatDateTime("mm-yyyy", n.Competencia,
                                               rtl::TFormatSettings::Brazil());
  Campo(*e, tcStr, "#2", "Competencia", 7, 7, 1, competencia, "Competência");
  Campo(*e, tcStr, "#2", "LocalDaPrestacao", 7, 7, 1, n.Servico.CodigoMunicipio,
        "Local da Prestação");
  Campo(*e, tcInt, "#2", "LocalDoRecolhimento", 7, 7, 1, n.Servico.MunicipioIncidencia,
        "Local do Recolhimento");
  Campo(*e, tcStr, "#2", "CodigoDaObra", 6, 6, 1, n.ConstrucaoCivil.CodigoObra,
        "Código da Obra");
  Campo(*e, tcStr, "#3", "TipoDeTributacao", 1, 1, 1,
        Provider().TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  return e;
}

TNosXml TNFSeW_CTA200::GerarServicos() {
  FpValorTotalDosServicos = 0;
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  TNosXml nos;
  for (int k = 1; k <= kCtaSlots; ++k) {
    double quantidade = 0, unitario = 0;
    std::string descricao;
    if (k <= itens.Count()) {
      const TItemServicoCollectionItem& it = itens.Items(k - 1);
      quantidade = it.Quantidade;
      unitario = it.ValorUnitario;
      descricao = it.Descricao;
    }
    const double total = quantidade * unitario;
    TNoXml e = CriarElemento("Servico" + std::to_string(k));
    Campo(*e, tcInt, "#1", "QuantidadeDoItem", 1, 10, 1, quantidade);
    Campo(*e, tcStr, "#1", "DescritivoDoItem", 1, 60, 1, descricao);
    Campo(*e, tcDe2, "#1", "ValorUnitarioDoItem", 1, 15, 1, unitario);
    Campo(*e, tcDe2, "#1", "ValorTotalDoItem", 1, 15, 1, total);
    FpValorTotalDosServicos += total;
    nos.push_back(std::move(e));
  }
  if (itens.Count() > kCtaSlots)
    RegistrarAlerta("#1", "Servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kCtaSlots));
  return nos;
}

TNoXml TNFSeW_CTA200::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  Campo(*e, tcDe2, "#1", "ValorTotalDosServicos", 1, 15, 1, FpValorTotalDosServicos);
  Campo(*e, tcDe2, "#1", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  Campo(*e, tcDe2, "#1", "DescontoIncondicionado", 1, 15, 1, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  Campo(*e, tcDe2, "#1", "DescontoCondicionado", 1, 15, 1, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  Campo(*e, tcDe2, "#1", "BaseDeCalculoDoISS", 1, 15, 1, v.BaseCalculo);
  Campo(*e, tcDe2, "#1", "Aliquota", 1, 5, 1, v.Aliquota, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  Campo(*e, tcDe2, "#1", "ValorLiquidoNota", 1, 15, 1, v.ValorLiquidoNfse,
        "Valor Líquido da Nota");
  const double carga =
      v.ValorLiquidoNfse > 0 ? v.ValorTotalTributos / v.ValorLiquidoNfse * 100 : 0;
  Campo(*e, tcDe2, "#1", "CargaTributariaTotal", 1, 15, 1, carga, "Carga Tributária Total");
  Campo(*e, tcDe2, "#1", "ValorCargaTributariaTotal", 1, 15, 1, v.ValorTotalTributos,
        "Valor da Carga Tributária Total");
  return e;
}

TNoXml TNFSeW_CTA200::GerarInformacoes() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Informacoes");
  Campo(*e, tcStr, "#1", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
        "Indicador de ISS Retido");
  Campo(*e, tcStr, "#1", "ResponsavelRecolhimento", 1, 1, 1,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#1", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#1", "CodigoNbs", 0, 15, 1, s.CodigoNBS,
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  Campo(*e, tcStr, "#1", "CodigoLsnDesdobro", 0, 15, 1, s.CodigoServicoNacional,
        "Codigo de tributação Nacional");
  Campo(*e, tcStr, "#1", "ClassificacaoCNAE", 1, 9, 1, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  return e;
}

TNoXml TNFSeW_CTA200::GerarValoresRetencoes() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("ValoresRetencoes");
  Campo(*e, tcDe2, "#1", "AliquotaPIS", 1, 15, 1, v.AliquotaPis, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorPIS", 1, 15, 1, v.ValorPis, "Valor do PIS");
  Campo(*e, tcDe2, "#1", "AliquotaCOFINS", 1, 15, 1, v.AliquotaCofins, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorCOFINS", 1, 15, 1, v.ValorCofins, "Valor do COFINS");
  Campo(*e, tcDe2, "#1", "AliquotaCSLL", 1, 15, 1, v.AliquotaCsll, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorCSLL", 1, 15, 1, v.ValorCsll, "Valor do CSLL");
  // The layout has no INSS base of its own: the ISS base goes there.
  Campo(*e, tcDe2, "#1", "BaseCalculoINSS", 1, 15, 1, v.BaseCalculo);
  Campo(*e, tcDe2, "#1", "AliquotaINSS", 1, 15, 1, v.AliquotaInss, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorINSS", 1, 15, 1, v.ValorInss, "Valor do INSS");
  Campo(*e, tcDe2, "#1", "AliquotaIR", 1, 15, 1, v.AliquotaIr, "Alíquota");
  Campo(*e, tcDe2, "#1", "ValorIR", 1, 15, 1, v.ValorIr, "Valor do IR");
  return e;
}

TNoXml TNFSeW_CTA200::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  const char* codigo = tipo == tpPF                    ? "2"
                       : tipo == tpPFNaoIdentificada ? ""
                                                     : "1";
  TNoXml e = CriarElemento("Tomador");
  Campo(*e, tcStr, "#1", "Tipo", 1, 1, 1, codigo);
  Campo(*e, tcStr, "#1", "CpfCnpj", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  Campo(*e, tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal,
        "Inscrição Municipal");
  Campo(*e, tcStr, "#1", "InscricaoEstadual", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual,
        "Inscrição Estadual");
  Campo(*e, tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  return e;
}

TNoXml TNFSeW_CTA200::GerarEndereco() {
  const TDadosTomador& t = NFSe().Tomador;
  const TEndereco& d = t.Endereco;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "TipoLogradouro", 1, 50, 1, d.TipoLogradouro, "Logradouro");
  Campo(*e, tcStr, "#1", "Logradouro", 1, 125, 1, d.Endereco, "Logradouro");
  Campo(*e, tcStr, "#1", "Numero", 1, 10, 1, d.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#1", "Complemento", 1, 60, 1, d.Complemento, "Complemento");
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 1, d.Bairro, "Bairro");
  Campo(*e, tcStr, "#1", "CodigoMunicipio", 7, 7, 1, rtl::OnlyNumber(d.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcStr, "#1", "Uf", 2, 2, 1, d.UF, "Sigla da UF");
  Campo(*e, tcInt, "#1", "CodigoPais", 4, 4, 1, d.CodigoPais, "Código do País");
  Campo(*e, tcStr, "#1", "Cep", 8, 8, 1, rtl::OnlyNumber(d.CEP), "CEP");
  Campo(*e, tcStr, "#1", "TelefoneContatoTomador", 1, 11, 1, rtl::OnlyNumber(t.Contato.Telefone),
        "Telefone");
  Campo(*e, tcStr, "#1", "EmailTomador", 1, 80, 1, t.Contato.Email, "Endereço de E-mail");
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_CTA200::XmlEhNFSe(const std::string& xml) {
  return xml.find("NOTA") != std::string::npos;
}

bool TNFSeR_CTA200::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(&raiz) : LerXmlRps(&raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_CTA200::LerXmlNfse(const TRUViXmlNode*) {
  LerCampoLink();
  return true;
}

bool TNFSeR_CTA200::LerXmlRps(const TRUViXmlNode*) { return true; }

// ---- Web service ----------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceCTA200::Recepcionar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Executar("", m, {"Informacoes"}, {});
}

std::string TRUViNFSeXWebserviceCTA200::Cancelar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Executar("", m, {"GerarNfseResposta"}, {});
}

std::string TRUViNFSeXWebserviceCTA200::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("</") == std::string::npos)
    return LimparRetornoProprio("<a><mensagem><codigo></codigo><Mensagem>" +
                                    EscaparValorXml(aXML) +
                                    "</Mensagem><Correcao></Correcao></mensagem></a>",
                                false);
  return LimparRetornoProprio(TRUViNFSeXWebserviceMulti2::TratarXmlRetornado(aXML), true);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderCTA200::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.00";
  ws.VersaoAtrib = "2.00";
  ws.AtribVerLote = "versao";
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderCTA200::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_CTA200>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderCTA200::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_CTA200>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCTA200::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceCTA200>(Owner(), metodo, URLObrigatoria(metodo),
                                                      FpMethod, "text/xml");
}

std::string TRUViNFSeProviderCTA200::PrepararRpsParaLote(const std::string& xml) {
  return "<Rps>" + ConteudoDoElemento(xml, "Rps") + "</Rps>";
}

std::string TRUViNFSeProviderCTA200::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"" + aNumeroLote + "\"";
}

std::string TRUViNFSeProviderCTA200::ChaveSeguranca(const std::string& cnpj,
                                                    const std::string& chave,
                                                    const std::string& dataHora, bool emissao) {
  const std::string texto = rtl::Utf8ToCp1252(cnpj + chave + dataHora);
  return emissao ? rtl::EncodeBase64(rtl::SHA256Hex(texto, false))
                 : rtl::HashBase64(rtl::THashAlgorithm::SHA1, texto);
}

TRUViNFSeProviderCTA200::TAutenticacao TRUViNFSeProviderCTA200::Autenticar(bool emissao) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  TAutenticacao a;
  a.dataHora = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", rtl::Now());
  a.chave = ChaveSeguranca(e.CNPJ, e.WSChaveAcesso, a.dataHora, emissao);
  a.producao = ConfigGeral().Ambiente == dfe::taProducao ? "2" : "1";
  return a;
}

void TRUViNFSeProviderCTA200::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  FpMethod = "POST";
  const TAutenticacao a = Autenticar(true);
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  TNotasFiscais& notas = Owner().NotasFiscais();
  const TNFSe& primeira = notas.Items(0).NFSe();
  p.Versao = " versao=\"" + ConfigWebServices().VersaoAtrib + "\"";
  r.ArquivoEnvio =
      "<RpsNfse" + p.Versao + p.IdAttr + "><ChaveSeguranca>" + a.chave + "</ChaveSeguranca>" +
      "<Producao>" + a.producao + "</Producao><Prestador><DataEmissao>" + a.dataHora +
      "</DataEmissao><Cnpj>" + EscaparValorXml(e.CNPJ) + "</Cnpj><InscricaoEstadual>" +
      EscaparValorXml(primeira.Prestador.IdentificacaoPrestador.InscricaoEstadual) +
      "</InscricaoEstadual><InscricaoMunicipal>" + EscaparValorXml(e.InscMun) +
      "</InscricaoMunicipal><OptanteSimplesNacional>" +
      SimNaoToStr(primeira.OptanteSimplesNacional) +
      "</OptanteSimplesNacional><IncentivoFiscalImunidade>" +
      SimNaoToStr(primeira.IncentivadorCultural) +
      "</IncentivoFiscalImunidade></Prestador><ListaRps>" + p.Xml + "</ListaRps></RpsNfse>";
  if (r.ArquivoEnvio.rfind("<?xml", 0) != 0)
    r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.ArquivoEnvio;
}

void TRUViNFSeProviderCTA200::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& elementoMensagem) {
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = Filho(raiz, "Rps");
  if (lista == nullptr) lista = raiz;
  std::vector<TRUViXmlNode*> itens = Filhos(lista, elementoMensagem);
  if (itens.empty()) itens = Filhos(lista, "ListadeErros");
  for (const TRUViXmlNode* item : itens) {
    const std::string texto = rtl::Trim(item->Content());
    if (!texto.empty()) AdicionarErro(r, "", texto);
  }
}

void TRUViNFSeProviderCTA200::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "a", "mensagem");
    r.Sucesso = r.Erros.Count() == 0;
    const std::vector<TRUViXmlNode*> lista = Filhos(&raiz, "Nfse");
    if (lista.empty() && r.Sucesso)
      return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TRUViXmlNode* nf : lista) {
      const TRUViXmlNode* id = Filho(nf, "IdentificacaoRps");
      const std::string numeroRps = id == nullptr ? "" : Texto(id, "Numero");
      r.NumeroNota = Texto(nf, "NumeroNFSe");
      r.Data = abrasf::Data(nf, "DataEmissaoNFSe", dfe::tcDat);
      r.Link = LinkSemAmp(Texto(nf, "LinkNFSe"));
      r.CodigoVerificacao = Texto(nf, "CodigoVerificacao");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.Data = r.Data;
      resumo.Link = r.Link;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      SalvarArquivoNFSe(CarregarNFSeRetornada(nota, nf->OuterXml()));
    }
    if (!r.Sucesso) {
      const TRUViXmlNode* base = lista.empty() ? &raiz : lista.back();
      const TRUViXmlNode* rps = Filho(base, "Rps");
      if (rps == nullptr) return;
      r.NumeroRps = Texto(rps, "NumeroRPS");
      r.DescSituacao = Texto(rps, "EstadoDoRPS");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroRps = r.NumeroRps;
      resumo.DescSituacao = r.DescSituacao;
    }
  });
}

void TRUViNFSeProviderCTA200::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  FpMethod = "POST";
  const TAutenticacao a = Autenticar(false);
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string numero = EscaparValorXml(i.NumeroNFSe);
  r.ArquivoEnvio = "<CancelaNfse " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\" Id=\"" +
                   numero + "\"><ChaveSeguranca>" + a.chave + "</ChaveSeguranca><Producao>" +
                   a.producao + "</Producao><Prestador><DataEmissao>" + a.dataHora +
                   "</DataEmissao><Cnpj>" + EscaparValorXml(e.CNPJ) +
                   "</Cnpj></Prestador><Nfse><IdentificacaoNfse><Numero>" + numero +
                   "</Numero><Justificativa>" + EscaparValorXml(i.MotCancelamento) +
                   "</Justificativa></IdentificacaoNfse></Nfse></CancelaNfse>";
}

void TRUViNFSeProviderCTA200::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const bool comNotas = r.ArquivoRetorno.find("<nfse>") != std::string::npos;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "a", "mensagem");
    r.Sucesso = r.Erros.Count() == 0;
    // The seven fields of a cancelled note, from `no` and its child "nf" when `dentro`.
    const auto ler = [&r](const TRUViXmlNode* no) {
      r.NumeroNota = Texto(no, "numero_nfse");
      r.SerieNota = Texto(no, "serie_nfse");
      const std::string data = Texto(no, "data_nfse");
      r.Data = data.empty() ? 0 : DataHoraBrasil(data + " " + Texto(no, "hora_nfse"));
      r.Link = LinkSemAmp(Texto(no, "link_nfse"));
      r.Protocolo = Texto(no, "cod_verificador_autenticidade");
      r.Situacao = Texto(no, "situacao_codigo_nfse");
      r.DescSituacao = Texto(no, "situacao_descricao_nfse");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.SerieNota = r.SerieNota;
      resumo.Data = r.Data;
      resumo.Link = r.Link;
      resumo.Protocolo = r.Protocolo;
      resumo.Situacao = r.Situacao;
      resumo.DescSituacao = r.DescSituacao;
    };
    if (!comNotas) return ler(&raiz);
    const std::vector<TRUViXmlNode*> lista = Filhos(&raiz, "nfse");
    if (lista.empty() && r.Sucesso)
      return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TRUViXmlNode* nf : lista) {
      const TRUViXmlNode* rps = Filho(nf, "rps");
      const std::string numeroRps = rps == nullptr ? "" : Texto(rps, "nro_recibo_provisorio");
      const TRUViXmlNode* dados = Filho(nf, "nf");
      if (dados != nullptr) ler(dados);
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      SalvarArquivoNFSe(CarregarNFSeRetornada(nota, nf->OuterXml()));
    }
  });
}

std::string TRUViNFSeProviderCTA200::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  for (const auto& p : kCtaTipoTributacao)
    if (p.valor == t) return std::string(p.texto);
  return "";
}

TTipoTributacaoRPS TRUViNFSeProviderCTA200::StrToTipoTributacaoRPS(bool& ok,
                                                                   const std::string& s) {
  return detail::ValorDoPar(ok, s, kCtaTipoTributacao);
}

}  // namespace nfse
