#include "fiscal/nfse/providers/giap_proprio.h"

#include "fiscal/core/dfe_http.h"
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
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDatVcto;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Giap::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  FormatoAliq = Provider().GetConfigGeral().Params.TemParametro("Aliquota4Casas") ? dfe::tcDe4
                                                                                   : dfe::tcDe2;
}

int TNFSeW_Giap::InteiroDosDigitos(const std::string& valor) {
  return rtl::StrToIntDef(rtl::OnlyNumber(valor), 0);
}

bool TNFSeW_Giap::GerarXml() {
  DefinirOpcoes();
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("notaFiscal"));
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  TRUViXmlNode& raiz = *Document().Root();
  Anexar(raiz, GerarDadosPrestador());
  Anexar(raiz, GerarDadosServico());
  Anexar(raiz, GerarDadosTomador());
  Anexar(raiz, GerarDetalheServico());
  return true;
}

TNoXml TNFSeW_Giap::GerarDadosPrestador() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("dadosPrestador");
  Campo(*e, tcDatVcto, "#1", "dataEmissao", 1, 21, 1, n.DataEmissaoRps);
  Campo(*e, tcStr, "#1", "im", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Campo(*e, tcInt, "#1", "numeroRps", 1, 11, 1, InteiroDosDigitos(n.IdentificacaoRps.Numero));
  Campo(*e, tcStr, "#1", "loteRps", 1, 11, 0, n.NumeroLote);
  Campo(*e, tcStr, "#1", "numeroNota", 1, 11, 0, n.Numero);
  Campo(*e, tcStr, "#1", "codigoVerificacao", 1, 11, 0, n.CodigoVerificacao);
  Campo(*e, tcStr, "#1", "link", 1, 11, 0, n.Link);
  return e;
}

TNoXml TNFSeW_Giap::GerarDadosServico() {
  const TEndereco& d = NFSe().Servico.Endereco;
  TNoXml e = CriarElemento("dadosServico");
  Campo(*e, tcStr, "#1", "bairro", 1, 25, 1, d.Bairro);
  Campo(*e, tcStr, "#1", "cep", 1, 9, 1, d.CEP);
  Campo(*e, tcStr, "#1", "cidade", 1, 30, 1, d.xMunicipio);
  Campo(*e, tcStr, "#1", "complemento", 1, 30, 0, d.Complemento);
  Campo(*e, tcStr, "#1", "logradouro", 1, 50, 1, d.Endereco);
  Campo(*e, tcStr, "#1", "numero", 1, 10, 1, d.Numero);
  Campo(*e, tcStr, "#1", "pais", 1, 9, 1, d.xPais);
  Campo(*e, tcStr, "#1", "uf", 1, 2, 1, d.UF);
  return e;
}

TNoXml TNFSeW_Giap::GerarDadosTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const std::string documento = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  TNoXml e = CriarElemento("dadosTomador");
  Campo(*e, tcStr, "#1", "bairro", 1, 25, 1, t.Endereco.Bairro);
  Campo(*e, tcStr, "#1", "cep", 1, 9, 1, t.Endereco.CEP);
  Campo(*e, tcStr, "#1", "cidade", 1, 50, 1, t.Endereco.xMunicipio);
  Campo(*e, tcStr, "#1", "complemento", 1, 30, 0, t.Endereco.Complemento);
  Campo(*e, tcStr, "#1", "documento", 1, 14, 1, documento);
  Campo(*e, tcStr, "#1", "email", 1, 14, 1, t.Contato.Email);
  Campo(*e, tcStr, "#1", "ie", 1, 14, 0, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual));
  Campo(*e, tcStr, "#1", "logradouro", 1, 50, 1, t.Endereco.Endereco);
  Campo(*e, tcStr, "#1", "nomeTomador", 1, 120, 1, t.RazaoSocial);
  Campo(*e, tcStr, "#1", "numero", 1, 10, 1, t.Endereco.Numero);
  Campo(*e, tcStr, "#1", "pais", 1, 9, 1, t.Endereco.xPais);
  Campo(*e, tcStr, "#1", "tipoDoc", 1, 1, 1, documento.size() == 11 ? "F" : "J");
  Campo(*e, tcStr, "#1", "uf", 1, 2, 1, t.Endereco.UF);
  return e;
}

TNoXml TNFSeW_Giap::GerarDetalheServico() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("detalheServico");
  Campo(*e, tcDe2, "#1", "cofins", 1, 15, 1, v.ValorCofins);
  Campo(*e, tcDe2, "#1", "csll", 1, 15, 1, v.ValorCsll);
  Campo(*e, tcDe2, "#1", "deducaoMaterial", 1, 15, 1, v.ValorDeducoes);
  Campo(*e, tcDe2, "#1", "descontoIncondicional", 1, 15, 1, v.DescontoIncondicionado);
  Campo(*e, tcDe2, "#1", "inss", 1, 15, 1, v.ValorInss);
  Campo(*e, tcDe2, "#1", "ir", 1, 15, 1, v.ValorIr);
  Campo(*e, tcStr, "#1", "issRetido", 1, 1, 1, Provider().SituacaoTributariaToStr(v.IssRetido));
  Anexar(*e, GerarItem());
  CampoComQuebras(*e, "#1", "obs", 1, 4000, 1, n.OutrasInformacoes);
  Campo(*e, tcDe2, "#1", "pisPasep", 1, 15, 1, v.ValorPis);
  return e;
}

TNoXml TNFSeW_Giap::GerarItem() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("item");
  Campo(*e, FormatoAliq, "#1", "aliquota", 1, 15, 1, s.Valores.Aliquota);
  Campo(*e, tcInt, "#1", "cnae", 1, 8, 0, InteiroDosDigitos(s.CodigoCnae));
  Campo(*e, tcInt, "#1", "codigo", 1, 4, 1, InteiroDosDigitos(s.ItemListaServico));
  Campo(*e, tcInt, "#1", "nbs", 1, 9, 0, InteiroDosDigitos(s.CodigoNBS));
  CampoComQuebras(*e, "#1", "descricao", 1, 4000, 1, s.Discriminacao);
  Campo(*e, tcDe2, "#1", "valor", 1, 15, 1, s.Valores.ValorServicos);
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Giap::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("notaFiscal") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(&raiz) : LerXmlRps(&raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Giap::LerXmlNfse(const TRUViXmlNode* raiz) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  if (raiz == nullptr) return true;
  LerDadosPrestador(raiz);
  n.InfID.ID = rtl::OnlyNumber(n.Numero);
  LerDadosServico(raiz);
  LerDadosTomador(raiz);
  LerDetalheServico(raiz);
  return true;
}

void TNFSeR_Giap::LerDadosPrestador(const TRUViXmlNode* pai) {
  const TRUViXmlNode* d = Filho(pai, "dadosPrestador");
  if (d == nullptr) return;
  TNFSe& n = NFSe();
  n.DataEmissao = DataHora(d, "dataEmissao", tcDatVcto);
  n.Competencia = n.DataEmissao;
  n.Numero = Texto(d, "numeroNota");
  n.IdentificacaoRps.Numero = Texto(d, "numeroRps");
  n.IdentificacaoRps.Serie = "";
  n.IdentificacaoRps.Tipo = trRPS;
  n.CodigoVerificacao = Texto(d, "codigoVerificacao");
  n.Link = Texto(d, "link");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "im");
}

void TNFSeR_Giap::LerDadosServico(const TRUViXmlNode* pai) {
  const TRUViXmlNode* d = Filho(pai, "dadosServico");
  if (d == nullptr) return;
  TEndereco& e = NFSe().Servico.Endereco;
  e.Endereco = Texto(d, "logradouro");
  e.Numero = Texto(d, "numero");
  e.Bairro = Texto(d, "bairro");
  e.Complemento = Texto(d, "complemento");
  e.xMunicipio = Texto(d, "cidade");
  e.UF = Texto(d, "uf");
  e.CEP = Texto(d, "cep");
  e.xPais = Texto(d, "pais");
}

void TNFSeR_Giap::LerDadosTomador(const TRUViXmlNode* pai) {
  const TRUViXmlNode* d = Filho(pai, "dadosTomador");
  if (d == nullptr) return;
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = Texto(d, "nomeTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = "";
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "documento");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "ie");
  t.Endereco.TipoLogradouro = "";
  t.Endereco.Endereco = Texto(d, "logradouro");
  t.Endereco.Numero = Texto(d, "numero");
  t.Endereco.Complemento = Texto(d, "complemento");
  t.Endereco.TipoBairro = "";
  t.Endereco.Bairro = Texto(d, "bairro");
  t.Endereco.CodigoMunicipio = "0";
  t.Endereco.xMunicipio = Texto(d, "cidade");
  t.Endereco.UF = Texto(d, "uf");
  t.Endereco.CEP = Texto(d, "cep");
  t.Contato.Email = Texto(d, "email");
  t.Contato.Telefone = "";
}

void TNFSeR_Giap::LerDetalheServico(const TRUViXmlNode* pai) {
  const TRUViXmlNode* d = Filho(pai, "detalheServico");
  if (d == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = false;
  v.Aliquota = Decimal(d, "Aliquota", tcDe3);
  v.ValorPis = Decimal(d, "pisPasep");
  v.ValorCofins = Decimal(d, "cofins");
  v.ValorInss = Decimal(d, "inss");
  v.ValorIr = Decimal(d, "ir");
  v.ValorCsll = Decimal(d, "csll");
  v.ValorDeducoes = Decimal(d, "deducaoMaterial");
  v.DescontoIncondicionado = Decimal(d, "descontoIncondicional");
  v.IssRetido = Provider().StrToSituacaoTributaria(ok, Texto(d, "issRetido"));
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  n.OutrasInformacoes = ComQuebras(Texto(d, "obs"));
  LerItem(d);
  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Giap::LerItem(const TRUViXmlNode* pai) {
  const TRUViXmlNode* d = Filho(pai, "item");
  if (d == nullptr) return;
  TDadosServico& s = NFSe().Servico;
  s.CodigoCnae = Texto(d, "cnae");
  s.ItemListaServico = Texto(d, "codigo");
  s.xItemListaServico = ObterDescricaoServicoTxt(s.ItemListaServico);
  s.Discriminacao = ComQuebras(Texto(d, "descricao"));
  s.Valores.Aliquota = Decimal(d, "aliquota", tcDe3);
  s.Valores.ValorServicos = Decimal(d, "valor");
}

// ---- Web service ----------------------------------------------------------------------------

void TRUViNFSeXWebserviceGiap::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  headers.AddHeader("Authorization", e.InscMun + "-" + e.WSChaveAutoriz);
  headers.AddHeader("postman-token", e.WSChaveAutoriz);
}

std::string TRUViNFSeXWebserviceGiap::TratarXmlRetornado(const std::string& aXML) {
  const size_t abre = aXML.find('<');
  if (abre == std::string::npos || aXML.find('>', abre) == std::string::npos)
    return LimparRetornoProprio(
        "<nfeReposta><notaFiscal><messages><code></code><message>" + EscaparValorXml(aXML) +
            "</message><Correcao></Correcao></messages></notaFiscal></nfeReposta>",
        false);
  return rtl::Trim(LimparRetornoProprio(TRUViNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML), true));
}

std::string TRUViNFSeXWebserviceGiap::Postar(const std::string& msg) {
  SetMsgOrig(msg);
  return Executar("", msg, {}, {});
}
std::string TRUViNFSeXWebserviceGiap::Recepcionar(const std::string&, const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceGiap::ConsultarNFSePorRps(const std::string&,
                                                          const std::string& m) {
  return Postar(m);
}
std::string TRUViNFSeXWebserviceGiap::Cancelar(const std::string&, const std::string& m) {
  return Postar(m);
}

// ---- Shared answer steps --------------------------------------------------------------------

namespace giap {

void LerMensagens(const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, bool regra401) {
  const TRUViXmlNode* m = Filho(raiz, "notaFiscal");
  if (m == nullptr) m = raiz;
  const int status = rtl::StrToIntDef(Texto(m, "statusEmissao"), 0);
  const TRUViXmlNode* mensagens = Filho(m, "messages");
  const std::string texto = mensagens == nullptr ? "" : rtl::Trim(mensagens->Content());
  if (status != 200 && !texto.empty()) AdicionarErro(r, std::to_string(status), texto);
  if (regra401 && status == 401) AdicionarErro(r, "401", texto);
}

void TratarEmissao(TRUViNFSeXProvider& p, TNotasFiscais& notas, TNFSeEmiteResponse& r,
                   const TLerMensagens& ler) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    ler(&raiz, r);
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    const std::vector<TRUViXmlNode*> lista = Filhos(&raiz, "notaFiscal");
    if (lista.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nf : lista) {
      r.NumeroNota = Texto(nf, "numeroNota");
      r.CodigoVerificacao = Texto(nf, "codigoVerificacao");
      r.Situacao = Texto(nf, "statusEmissao");
      r.Link = rtl::StringReplace(Texto(nf, "link"), "&amp;", "&", rtl::rfReplaceAll);
      r.NumeroRps = Texto(nf, "numeroRps");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      resumo.Situacao = r.Situacao;
      resumo.Link = r.Link;
      resumo.NumeroRps = r.NumeroRps;

      TNotaFiscal* nota = notas.FindByRps(r.NumeroRps);
      if (nota == nullptr) {
        // A note not in the list comes from its own document of the lot sent, never from
        // the whole lot.
        dfe::TRUViXmlDocument enviado;
        enviado.LoadFromXml(r.ArquivoEnvio);
        std::string documento;
        for (const TRUViXmlNode* d : Filhos(enviado.Root(), "notaFiscal"))
          if (Texto(Filho(d, "dadosPrestador"), "numeroRps") == r.NumeroRps ||
              Texto(Filho(d, "IdentificacaoRps"), "Numero") == r.NumeroRps)
            documento = d->OuterXml();
        nota = &p.CarregarNFSeRetornada(nullptr, documento.empty() ? enviado.Root()->OuterXml()
                                                                   : documento);
      }
      TNFSe& n = nota->NFSe();
      n.Numero = r.NumeroNota;
      n.CodigoVerificacao = r.CodigoVerificacao;
      n.Link = r.Link;
      n.IdentificacaoRps.Numero = r.NumeroRps;
      n.tpXML = txmlNFSe;
      nota->GerarXML();
      nota->LerXML(nota->XmlRps);
      p.SalvarArquivoNFSe(*nota);
    }
  });
}

void PrepararConsulta(const std::string& inscMun, TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.CodigoVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  r.ArquivoEnvio = "<consulta><inscricaoMunicipal>" + rtl::OnlyNumber(inscMun) +
                   "</inscricaoMunicipal><codigoVerificacao>" +
                   EscaparValorXml(r.CodigoVerificacao) + "</codigoVerificacao></consulta>";
}

void TratarConsulta(TNFSeConsultaNFSeporRpsResponse& r, const TLerMensagens& ler,
                    const char* tagCodigo, bool lerData) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    ler(&raiz, r);
    r.Sucesso = r.Erros.Count() == 0;
    r.CodigoVerificacao = Texto(&raiz, tagCodigo);
    const std::string existe = Texto(&raiz, "notaExiste");
    if (existe == "Sim") {
      r.DescSituacao = "Nota Autorizada";
    } else if (existe == "Cancelada") {
      r.DescSituacao = "Nota Cancelada";
      r.Cancelamento.DataHora = abrasf::Data(&raiz, "dataCancelamento", tcDatVcto);
      r.Cancelamento.Motivo = "Nota Cancelada";
    } else {
      r.DescSituacao = "Nota não Encontrada";
    }
    r.NumeroNota = Texto(&raiz, "numeroNota");
    r.Link = Texto(&raiz, "wsLink");
    // The answer's dates are day/month/year whatever the host's settings.
    if (lerData && !Texto(&raiz, "dataEmissao").empty())
      r.Data = abrasf::Data(&raiz, "dataEmissao", tcDatVcto);
  });
}

void PrepararCancelamento(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = "<nfe><cancelaNota><codigoMotivo>" + EscaparValorXml(i.CodCancelamento) +
                   "</codigoMotivo><numeroNota>" + EscaparValorXml(i.NumeroNFSe) +
                   "</numeroNota></cancelaNota></nfe>";
}

void TratarCancelamento(TNFSeCancelaNFSeResponse& r, const TLerMensagens& ler) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    ler(&raiz, r);
    r.Sucesso = r.Erros.Count() == 0;
    r.NumeroLote = Texto(&raiz, "NumeroLote");
    if (Filho(&raiz, "notaFiscal") == nullptr)
      AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  });
}

}  // namespace giap

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderGiap::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.QuebradeLinha = "\r\n";
  g.UseCertificateHTTP = false;
  g.UseAuthorizationHeader = true;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  DefinirTodosNameSpaces("");
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "notaFiscal";
  m.XmlRps.DocElemento = "nfe";
  m.LoteRps.InfElemento = "notaFiscal";
  m.LoteRps.DocElemento = "nfe";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGiap::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Giap>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderGiap::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Giap>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGiap::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceGiap>(Owner(), metodo, URLObrigatoria(metodo),
                                                    "POST", "application/xml");
}

void TRUViNFSeProviderGiap::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<nfe>" + p.Xml + "</nfe>";
}

void TRUViNFSeProviderGiap::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                TNFSeWebserviceResponse& r, const std::string&,
                                                const std::string&) {
  giap::LerMensagens(raiz, r, false);
}

void TRUViNFSeProviderGiap::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  giap::TratarEmissao(
      *this, Owner().NotasFiscais(), r,
      [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
        LerMensagensRetorno(raiz, x, "", "");
      });
}

void TRUViNFSeProviderGiap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::PrepararConsulta(Owner().Configuracoes().Geral().Emitente().InscMun, r);
}

void TRUViNFSeProviderGiap::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::TratarConsulta(
      r,
      [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
        LerMensagensRetorno(raiz, x, "", "");
      },
      "codVerificacao", true);
}

void TRUViNFSeProviderGiap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  giap::PrepararCancelamento(r);
}

void TRUViNFSeProviderGiap::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  giap::TratarCancelamento(r, [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
    LerMensagensRetorno(raiz, x, "", "");
  });
}

std::string TRUViNFSeProviderGiap::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return t == stRetencao ? "1" : t == stNormal ? "0" : "";
}
TnfseSituacaoTributaria TRUViNFSeProviderGiap::StrToSituacaoTributaria(bool& ok,
                                                                       const std::string& s) {
  ok = s == "1" || s == "0";
  return s == "1" ? stRetencao : stNormal;
}
std::string TRUViNFSeProviderGiap::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return t == stRetencao ? "1 - Sim" : t == stNormal ? "0 - Não" : "";
}

}  // namespace nfse
