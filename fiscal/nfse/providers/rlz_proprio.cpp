#include "fiscal/nfse/providers/rlz_proprio.h"

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcDe6;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr int kMaxServicosRLZ = 10;
constexpr const char* kNameSpaceRLZ = "urn:server.issqn";

std::string SemQuebrasRLZ(const std::string& s) {
  return rtl::StringReplace(rtl::StringReplace(s, "\r", "", rtl::rfReplaceAll), "\n", "",
                            rtl::rfReplaceAll);
}

std::string LinkRLZ(const std::string& url) {
  return rtl::StringReplace(url, "&amp;", "&", rtl::rfReplaceAll);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_RLZ::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  Document().SetRoot(CriarElemento("nota"));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TIdentificacao& prestador = n.Prestador.IdentificacaoPrestador;

  Campo(e, tcStr, "#1", "cpfcnpj", 11, 14, 1, rtl::OnlyNumber(prestador.CpfCnpj));
  Campo(e, tcStr, "#1", "inscricao", 1, 20, 1, rtl::OnlyNumber(prestador.InscricaoMunicipal));
  Campo(e, tcStr, "#1", "chave", 1, 50, 1, ChaveAcesso);
  Campo(e, tcStr, "#1", "cep", 1, 10, 1, n.Prestador.Endereco.CEP);
  Campo(e, tcDat, "#1", "data", 1, 10, 1, n.DataEmissao);
  Campo(e, tcStr, "#1", "modelo", 1, 10, 1, "Eletronica");
  Campo(e, tcStr, "#1", "serie", 1, 5, 1, n.IdentificacaoRps.Serie);
  Campo(e, tcStr, "#1", "fatura", 1, 10, 0, std::string());
  Campo(e, tcStr, "#1", "orcamento", 1, 10, 0, std::string());
  Campo(e, tcDat, "#1", "vencimento", 1, 10, 1, n.Vencimento);
  Campo(e, tcDe2, "#1", "pis", 1, 15, 1, v.ValorPis);
  Campo(e, tcDe2, "#1", "csll", 1, 15, 1, v.ValorCsll);
  Campo(e, tcDe2, "#1", "cofins", 1, 15, 1, v.ValorCofins);
  Campo(e, tcDe2, "#1", "irff", 1, 15, 1, v.ValorIr);
  Campo(e, tcStr, "#1", "situacao", 1, 10, 1, "Emitida");
  Campo(e, tcStr, "#1", "optante", 1, 3, 1, n.OptanteSimplesNacional == snSim ? "Sim" : "Nao");
  Campo(e, tcDe4, "#1", "aliquota", 1, 6, 0, v.Aliquota);
  Campo(e, tcStr, "#1", "texto", 1, 3200, 0, n.OutrasInformacoes);

  TNoXml servicos = CriarElemento("servicos");
  const int quantos = n.Servico.ItemServico.Count();
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml s = CriarElemento("servico");
    Campo(*s, tcDe2, "#1", "quantidade", 1, 18, 1, it.Quantidade);
    Campo(*s, tcStr, "#1", "atividade", 1, 320, 1, it.Descricao);
    Campo(*s, tcDe2, "#1", "valor", 1, 18, 1, it.ValorUnitario);
    Campo(*s, tcDe2, "#1", "deducao", 1, 18, 1, it.DescontoIncondicionado);
    Campo(*s, tcStr, "#1", "codigoservico", 1, 5, 1, it.ItemListaServico);
    Campo(*s, tcDe2, "#1", "aliquota", 1, 6, 0, it.Aliquota);
    Campo(*s, tcDe2, "#1", "inss", 1, 18, 0, it.ValorINSS);
    Campo(*s, tcDe2, "#1", "total", 1, 18, 0, it.ValorTotal);
    Anexar(*servicos, std::move(s));
  }
  if (quantos > kMaxServicosRLZ)
    RegistrarAlerta("#1", "servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxServicosRLZ));
  Anexar(e, std::move(servicos));
  Anexar(e, GerarTomadorRLZ());
  return true;
}

TNoXml TNFSeW_RLZ::GerarTomadorRLZ() {
  const TDadosTomador& t = NFSe().Tomador;
  const TEndereco& end = t.Endereco;
  TNoXml e = CriarElemento("tomador");
  Campo(*e, tcStr, "#2", "endereco", 1, 40, 1, end.Endereco);
  Campo(*e, tcStr, "#2", "numero", 1, 10, 0, end.Numero);
  Campo(*e, tcStr, "#2", "complemento", 1, 20, 0, end.Complemento);
  Campo(*e, tcStr, "#2", "bairro", 1, 40, 1, end.Bairro);
  Campo(*e, tcStr, "#2", "cep", 1, 10, 1, end.CEP);
  Campo(*e, tcStr, "#2", "cidade", 1, 50, 1, end.xMunicipio);
  Campo(*e, tcStr, "#2", "uf", 1, 2, 1, end.UF);
  Campo(*e, tcStr, "#2", "nome", 1, 80, 1, t.RazaoSocial);
  Campo(*e, tcStr, "#2", "nomefantasia", 1, 40, 0, t.NomeFantasia);
  Campo(*e, tcStr, "#2", "inscricao", 1, 20, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(*e, tcStr, "#2", "cpfcnpj", 11, 14, 1, rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  Campo(*e, tcStr, "#2", "rgie", 1, 20, 0,
        rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual));
  Campo(*e, tcStr, "#2", "email", 1, 40, 0, t.Contato.Email);
  Campo(*e, tcStr, "#2", "ddd", 1, 2, 0, t.Contato.DDD);
  Campo(*e, tcStr, "#2", "fone", 1, 8, 0, rtl::OnlyNumber(t.Contato.Telefone));
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_RLZ::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = txmlNFSe;
  NFSe().tpXML = tpXML;
  const TRUViXmlNode* nota = raiz.LocalName() == "nota" ? &raiz : Filho(&raiz, "nota");
  const bool ok = LerXmlNfse(nota != nullptr ? *nota : raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

void TNFSeR_RLZ::LerPessoaRLZ(const TRUViXmlNode* p, TEndereco& end, std::string& nome,
                              std::string& inscricao, std::string& cpfCnpj) {
  if (p == nullptr) return;
  end.Endereco = Texto(p, "endereco");
  end.Numero = Texto(p, "numero");
  end.Complemento = Texto(p, "complemento");
  end.Bairro = Texto(p, "bairro");
  end.CEP = Texto(p, "cep");
  end.CodigoMunicipio = Texto(p, "cidade");
  end.UF = Texto(p, "uf");
  std::string uf;
  end.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf);
  if (end.UF.empty()) end.UF = uf;
  nome = Texto(p, "nome");
  inscricao = Texto(p, "inscricao");
  cpfCnpj = Texto(p, "cpfcnpj");
}

bool TNFSeR_RLZ::LerXmlNfse(const TRUViXmlNode& e) {
  TNFSe& n = NFSe();
  n.Numero = Texto(&e, "numero");
  n.DataEmissao = DataHora(&e, "data", tcDat);
  n.SeriePrestacao = Texto(&e, "serie");
  bool ok = false;
  const TnfseSimNao optante = Provider().StrToSimNao(ok, Texto(&e, "optantesimples"));
  n.OptanteSimplesNacional = ok ? optante : snNao;
  n.CodigoVerificacao = Texto(&e, "codigoverificacao");
  if (Texto(&e, "situacao") == "Emitida") n.SituacaoNfse = snNormal;
  n.Link = LinkRLZ(Texto(&e, "url"));

  if (const TRUViXmlNode* servicos = Filho(&e, "servicos")) {
    for (const TRUViXmlNode* s : abrasf::Filhos(servicos, "servico")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Quantidade = Decimal(s, "quantidade", tcDe6);
      it.Descricao = ComQuebras(Texto(s, "atividade"));
      it.ValorUnitario = Decimal(s, "valor");
      it.DescontoIncondicionado = Decimal(s, "deducao");
      it.ItemListaServico = Texto(s, "codigoservico");
      it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
      it.Aliquota = Decimal(s, "aliquota");
      it.ValorINSS = Decimal(s, "inss");
      it.ValorTotal = Decimal(s, "total");
    }
  }
  TDadosPrestador& p = n.Prestador;
  LerPessoaRLZ(Filho(&e, "prestador"), p.Endereco, p.RazaoSocial,
               p.IdentificacaoPrestador.InscricaoMunicipal, p.IdentificacaoPrestador.CpfCnpj);
  TDadosTomador& t = n.Tomador;
  LerPessoaRLZ(Filho(&e, "tomador"), t.Endereco, t.RazaoSocial,
               t.IdentificacaoTomador.InscricaoMunicipal, t.IdentificacaoTomador.CpfCnpj);
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceRLZ::TRUViNFSeXWebserviceRLZ(TRUViNFSeX& owner, TMetodo metodo,
                                                 const std::string& url)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml") {}

std::string TRUViNFSeXWebserviceRLZ::Chamar(const std::string& operacao, const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string corpo = "<urn:" + operacao + "><params>" + EscaparValorXml(aMSG) +
                            "</params></urn:" + operacao + ">";
  return Executar(std::string(kNameSpaceRLZ) + "#" + operacao, corpo, {"return"},
                  {"xmlns:urn=\"" + std::string(kNameSpaceRLZ) + "\""});
}

std::string TRUViNFSeXWebserviceRLZ::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar("gravaNotaXML", aMSG);
}

std::string TRUViNFSeXWebserviceRLZ::ConsultarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar("listarNotasXML", aMSG);
}

std::string TRUViNFSeXWebserviceRLZ::TratarXmlRetornado(const std::string& aXML) {
  return LimparResposta(aXML, lpEntidades | lpSemDeclaracao);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderRLZ::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.QuebradeLinha = "|";
  g.ModoEnvio = meUnitario;
  g.DetalharServico = true;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"chave"};
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderRLZ::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_RLZ>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderRLZ::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_RLZ>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderRLZ::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceRLZ>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderRLZ::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;

  const TConfigAssinar& a = ConfigAssinar();
  const TDocElement& d = ConfigMsgDados().XmlRps;
  const std::string atributo = a.IncluirURI ? ConfigGeral().Identificador : "ID";
  std::string msg;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = SemQuebrasRLZ(ConverterXMLParaUTF8(nota.XmlRps));
    if (a.Rps || a.RpsGerarNFSe)
      nota.XmlRps = Owner().SSL().Assinar(nota.XmlRps, d.DocElemento, d.InfElemento, "", "", "",
                                          atributo, "");
    SalvarArquivoRps(nota);
    msg += RemoverDeclaracaoXML(nota.XmlRps);
  }
  r.ArquivoEnvio = SemQuebrasRLZ(msg);
  OcultarCredenciaisDosRps(notas, ConfigGeral().ElementosSecretos);
}

void TRUViNFSeProviderRLZ::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                               TNFSeWebserviceResponse& r, const std::string&,
                                               const std::string& elementoMensagem) {
  for (const TRUViXmlNode* m : Filhos(raiz, elementoMensagem)) {
    const std::string codigo = Texto(m, "codigo");
    if (codigo != "1") AdicionarErro(r, codigo, Texto(m, "mensagem"));
  }
}

void TRUViNFSeProviderRLZ::LerNotaRLZ(const TRUViXmlNode& no, TNotaFiscal* nota,
                                      TNFSeEmiteResponse& r) {
  r.NumeroNota = Texto(&no, "numero");
  r.Protocolo = Texto(&no, "guia");
  r.CodigoVerificacao = Texto(&no, "codigoverificacao");
  r.Link = LinkRLZ(Texto(&no, "url"));
  r.Situacao = Texto(&no, "situacao");
  if (r.NumeroNota.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  SalvarArquivoNFSe(CarregarNFSeRetornada(nota, no.OuterXml()));
}

void TRUViNFSeProviderRLZ::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "nota");
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* no = Filho(&raiz, "nota");
    TNotasFiscais& notas = Owner().NotasFiscais();
    LerNotaRLZ(no != nullptr ? *no : raiz, notas.Count() > 0 ? &notas.Items(0) : nullptr, r);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderRLZ::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  int ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(i.DataInicial, ano, mes, dia);
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<notas>" + ElementoEscapado("ano", std::to_string(ano)) +
                   ElementoEscapado("mes", std::to_string(mes)) +
                   ElementoEscapado("cpfcnpj", LetrasEDigitosMaiusculos(e.CNPJ)) +
                   ElementoEscapado("inscricao", rtl::OnlyNumber(e.InscMun)) +
                   ElementoEscapado("chave", e.WSChaveAcesso) + "</notas>";
}

void TRUViNFSeProviderRLZ::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* lista = Filho(&raiz, "notas");
    if (lista == nullptr) throw rtl::Exception("Elemento notas não encontrado em return");
    LerMensagensRetorno(lista, r, "", "nota");
    r.Sucesso = r.Erros.Count() == 0;
    const std::vector<TRUViXmlNode*> notas = Filhos(lista, "nota");
    if (notas.empty() && r.Sucesso)
      return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* no : notas) {
      const std::string numero = Texto(no, "numero");
      if (numero.empty()) continue;
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByRps(numero), no->OuterXml());
      SalvarArquivoNFSe(nota);
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
