#include "fiscal/nfse/providers/aspec_proprio.h"

#include <cmath>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/net/http_client.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kCorrecaoAmbienteTeste =
    "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ "
    "DO EMISSOR";

void ErroAspec(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& descricao,
               const std::string& correcao = "") {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = correcao;
}

std::string DocumentoMembroAspec(const std::string& documento, const char* pessoa) {
  return std::string(rtl::OnlyNumber(documento).size() == 11 ? "cpf" : "cnpj") + pessoa;
}

std::string PreencherAspec(const std::string& digitos, size_t n) {
  if (digitos.size() >= n) return digitos.substr(0, n);
  return std::string(n - digitos.size(), '0') + digitos;
}

rtl::TDateTime DataIsoAspec(const rtl::TJson& j, const std::string& membro) {
  const std::string t = j.GetString(membro);
  rtl::TDateTime d = 0;
  if (!t.empty() && !rtl::TryISO8601ToDate(t, d)) return 0;
  return d;
}

}  // namespace

// ---- Shared JSON answer steps ---------------------------------------------------------------

namespace aspec {

std::string TratarRetornoJson(const std::string& texto) {
  std::string s = texto;
  const size_t ini = s.find("<?");
  if (ini != std::string::npos) {
    const size_t fim = s.find("?>", ini);
    if (fim != std::string::npos) s.erase(ini, fim + 2 - ini);
  }
  return rtl::StringReplace(s, "\"}\"}", "\"}}", rtl::rfReplaceAll);
}

void LerMensagens(const rtl::TJson& objeto, TNFSeWebserviceResponse& r) {
  const rtl::TJson m = objeto["Message"];
  if (!m.IsObject()) return;
  std::string detalhes;
  const rtl::TJson erros = m["DetailError"];
  for (int i = 0; i < erros.Count(); ++i) detalhes = erros[i].AsString() + "\r" + detalhes;
  const std::string code = m.GetString("Code");
  ErroAspec(r, code.size() > 5 ? rtl::Trim(code.substr(5, 3)) : "",
            rtl::TrimRight(m.GetString("Message") + "\r" + m.GetString("MessageDev")),
            rtl::TrimRight(m.GetString("Detail") + "\r" + m.GetString("DetailDev") + "\r" + detalhes));
}

void AmbienteDeTeste(TNFSeWebserviceResponse& r, const std::string& mensagem) {
  r.Sucesso = false;
  r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
  ErroAspec(r, "X999", mensagem, kCorrecaoAmbienteTeste);
}

void RespostaInvalida(TNFSeWebserviceResponse& r, const std::string& texto) {
  r.Sucesso = false;
  ErroAspec(r, "X999", texto);
}

}  // namespace aspec

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Aspec::DefinirOpcoes() { TNFSeWClass::DefinirOpcoes(); }

bool TNFSeW_Aspec::GerarXml() {
  DefinirOpcoes();
  Opcoes().QuebraLinha = Provider().GetConfigGeral().QuebradeLinha;
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  const std::string json = GerarJson();
  LinhasTxt().Add("[" + json + "]");
  return true;
}

std::string TNFSeW_Aspec::ObterUrlBase() const {
  const std::string url = Provider().GetConfigWebServices().Producao.GerarNFSe;
  if (url.empty()) throw rtl::Exception("URL base do webservice Aspec não configurada.");
  if (url.size() >= 7 && rtl::LowerCase(url.substr(url.size() - 7)) == "/emitir")
    return url.substr(0, url.size() - 7);
  return url;
}

std::string TNFSeW_Aspec::NormalizarCodigo(const std::string& codigo) {
  return rtl::StringReplace(rtl::Trim(codigo), ".", "", rtl::rfReplaceAll);
}

int TNFSeW_Aspec::ConsultarIdPorCodigo(const std::string& url, const std::string& membro,
                                       const std::string& codigo) {
  if (rtl::Trim(codigo).empty()) throw rtl::Exception("Codigo nao informado para consulta.");
  const std::string procurado = NormalizarCodigo(codigo);
  net::THttpClient http;
  net::THttpOptions opcoes;
  opcoes.CaFile = ArquivoCA;
  const std::string resposta = http.Get(url, opcoes).Body;
  if (rtl::Trim(resposta).empty()) throw rtl::Exception("Resposta vazia ao consultar. URL=" + url);
  const rtl::TJson lista = rtl::TJson::Parse(resposta);
  int id = 0;
  bool achou = false;
  for (int i = 0; i < lista.Count() && !achou; ++i) {
    const rtl::TJson item = lista[static_cast<size_t>(i)];
    if (NormalizarCodigo(item[membro].AsString()) != procurado) continue;
    id = item["id"].AsInteger();
    achou = true;
  }
  if (id != 0) return id;
  throw rtl::Exception("Codigo nao encontrado na consulta. Codigo=" + codigo + ", URL=" + url);
}

int TNFSeW_Aspec::ObterIdItemServico() {
  const std::string& item = NFSe().Servico.ItemListaServico;
  const int ise = rtl::StrToIntDef(item.substr(0, 2), 0);
  if (ise < 1) throw rtl::Exception("ID do item de servico nao informado.");
  return ConsultarIdPorCodigo(ObterUrlBase() + "/consultarSubitensServico?ise=" + std::to_string(ise),
                              "cnt", item);
}

int TNFSeW_Aspec::ObterIdNBS() {
  if (FIdNBS == 0)
    FIdNBS = ConsultarIdPorCodigo(ObterUrlBase() + "/consultarNBS", "codigo", NFSe().Servico.CodigoNBS);
  return FIdNBS;
}

int TNFSeW_Aspec::ObterIdIndOp() {
  if (FIdIndOp == 0) {
    const int nbs = ObterIdNBS();
    FIdIndOp = ConsultarIdPorCodigo(ObterUrlBase() + "/consultarINDOP?nbsId=" + std::to_string(nbs),
                                    "codigo", NFSe().IBSCBS.cIndOp);
  }
  return FIdIndOp;
}

int TNFSeW_Aspec::ObterIdClassTrib() {
  const int nbs = ObterIdNBS();
  const int indop = ObterIdIndOp();
  return ConsultarIdPorCodigo(ObterUrlBase() + "/consultarClassTrib?nbsId=" + std::to_string(nbs) +
                                  "&indopId=" + std::to_string(indop),
                              "codigo", NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib);
}

std::string TNFSeW_Aspec::GerarJson() {
  FIdNBS = 0;
  FIdIndOp = 0;
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  const auto texto = [](const std::string& valor) {
    rtl::TJson o = rtl::TJson::Object();
    o.Set("id", valor);
    return o;
  };
  const auto id = [](int valor) {
    rtl::TJson o = rtl::TJson::Object();
    o.Set("id", valor);
    return o;
  };
  rtl::TJson j = rtl::TJson::Object();
  const std::string& prestador = n.Prestador.IdentificacaoPrestador.CpfCnpj;
  j.Set(DocumentoMembroAspec(prestador, "PessoaPrestador"), prestador);
  j.Set(DocumentoMembroAspec(t.IdentificacaoTomador.CpfCnpj, "PessoaTomador"),
        t.IdentificacaoTomador.CpfCnpj);
  if (t.IdentificacaoTomador.Tipo == tpPF) {
    j.Set("nomePessoaTomador", rtl::Trim(t.RazaoSocial));
  } else {
    j.Set("razaoSocialPessoaTomador", rtl::Trim(t.RazaoSocial));
    j.Set("nomeFantasiaTomador", rtl::Trim(t.NomeFantasia));
  }
  j.Set("cepEnderecoTomador", rtl::Trim(t.Endereco.CEP));
  j.Set("ufTomador", rtl::Trim(t.Endereco.UF));
  j.Set("municipioTomadorIbge", rtl::Trim(t.Endereco.CodigoMunicipio));
  j.Set("bairroEnderecoTomador", rtl::Trim(t.Endereco.Bairro));
  j.Set("logradouroEnderecoTomador", rtl::Trim(t.Endereco.Endereco));
  j.Set("tipoLogradouroEnderecoTomador", "AVENIDA");
  j.Set("numeroEnderecoTomador", t.Endereco.Numero);
  j.Set("complementoEnderecoTomador", rtl::Trim(t.Endereco.Complemento));
  j.Set("inscricaoEstadualTomador", t.IdentificacaoTomador.InscricaoEstadual);
  j.Set("inscricaoMunicipalTomador", t.IdentificacaoTomador.InscricaoMunicipal);
  // The area code is the telephone's first two digits; the number follows them.
  const std::string& fone = t.Contato.Telefone;
  j.Set("dddFixoTomador", fone.substr(0, 2));
  j.Set("telefoneFixoTomador", fone.size() > 2 ? fone.substr(2, 11) : "");
  j.Set("emailTomador", rtl::Trim(t.Contato.Email));
  j.Set("naturezaOperacao", n.NaturezaOperacao == no1   ? "TRIBUTAVEL"
                            : n.NaturezaOperacao == no4 ? "IMUNIDADE"
                                                        : "NAO_INCIDENCIA");
  rtl::TJson pais = rtl::TJson::Object();
  pais.Set("codigoBacen", t.Endereco.CodigoPais);
  j.Set("paisLocalPrestacaoServico", pais);
  const std::string local = n.LogradouLocalPrestacaoServico == llpPrestador
                                ? n.Prestador.Endereco.CodigoMunicipio
                                : t.Endereco.CodigoMunicipio;
  rtl::TJson localJ = rtl::TJson::Object();
  localJ.Set("codIBGE", rtl::StrToInt(local));
  j.Set("localPrestacaoServico", localJ);
  j.Set("servico", id(ObterIdItemServico()));
  j.Set("nbs", id(ObterIdNBS()));
  j.Set("indop", id(ObterIdIndOp()));
  j.Set("classTrib", id(ObterIdClassTrib()));
  j.Set("aliquota", v.Aliquota);
  j.Set("issRetidoPeloTomador", v.IssRetido == stRetencao ? "RETIDO_TOMADOR" : "NAO_RETIDO");
  j.Set("discriminacaoServico", n.Servico.Discriminacao);
  j.Set("valorTotal", v.ValorServicos);
  j.Set("valorDeducoes", v.ValorDeducoes);
  j.Set("descontoCondicionado", v.DescontoCondicionado);
  j.Set("descontoIncondicionado", v.DescontoIncondicionado);
  j.Set("valorBaseCalculo", v.BaseCalculo);
  if (v.ValorPis > 0) j.Set("pisPasep", v.ValorPis);
  if (v.ValorCofins > 0) j.Set("cofins", v.ValorCofins);
  if (v.ValorCsll > 0) j.Set("csll", v.ValorCsll);
  if (v.ValorPis > 0 || v.ValorCofins > 0 || v.ValorCsll > 0) {
    j.Set("situacaoTributariaPisCofins", texto(CSTToStr(v.tribFed.CST)));
    j.Set("tipoRetencao", texto(tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins)));
  }
  j.Set("inss", v.ValorInss);
  j.Set("irrf", v.ValorIr);
  j.Set("rpsDataEmissaoStr", rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissaoRps));
  j.Set("rpsSerie", n.IdentificacaoRps.Serie);
  j.Set("rpsNumero", rtl::StrToInt(n.IdentificacaoRps.Numero));
  j.Set("tokenRPS", n.ChaveAcesso);
  return j.Dump();
}

std::string TNFSeW_Aspec::GerarIni() {
  const TNFSe& n = NFSe();
  const std::string& quebra = Provider().GetConfigGeral().QuebradeLinha;
  const bool nfse = n.tpXML != txmlRPS;
  const bool soNFSe = n.tpXML == txmlNFSe;
  rtl::TMemIniFile ini;
  const TDadosPrestador& p = n.Prestador;
  const TDadosTomador& t = n.Tomador;
  if (!nfse) {
    ini.WriteString("IdentificacaoNFSe", "TipoXML", "RPS");
    ini.WriteString("Prestador", "CNPJ", p.IdentificacaoPrestador.CpfCnpj);
  } else {
    ini.WriteString("IdentificacaoNFSe", "TipoXML", "NFSE");
    ini.WriteString("IdentificacaoNFSe", "Numero", n.Numero);
    ini.WriteString("IdentificacaoNFSe", "CodigoVerificacao", n.CodigoVerificacao);
    ini.WriteString("IdentificacaoNFSe", "Link", n.Link);
    ini.WriteFloat("IdentificacaoNFSe", "ValorCredito", n.ValorCredito);
    ini.WriteString("IdentificacaoNFSe", "StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
    if (!n.MotivoCancelamento.empty())
      ini.WriteString("NFSeCancelamento", "MotivoCancelamento", n.MotivoCancelamento);
    const char* s = "DadosPrestador";
    ini.WriteString(s, "RazaoSocial", p.RazaoSocial);
    ini.WriteString(s, "NomeFantasia", p.NomeFantasia);
    ini.WriteString(s, "CNPJ", p.IdentificacaoPrestador.CpfCnpj);
    ini.WriteString(s, "InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
    ini.WriteString(s, "Logradouro", p.Endereco.Endereco);
    ini.WriteString(s, "Numero", p.Endereco.Numero);
    ini.WriteString(s, "Complemento", p.Endereco.Complemento);
    ini.WriteString(s, "Bairro", p.Endereco.Bairro);
    ini.WriteString(s, "CodigoMunicipio", p.Endereco.CodigoMunicipio);
    ini.WriteString(s, "xMunicipio", p.Endereco.xMunicipio);
    ini.WriteString(s, "UF", p.Endereco.UF);
    ini.WriteString(s, "CEP", p.Endereco.CEP);
    ini.WriteString(s, "Telefone", p.Contato.Telefone);
    ini.WriteString(s, "Email", p.Contato.Email);
  }
  const char* s = "Tomador";
  ini.WriteString(s, "CNPJCPF", t.IdentificacaoTomador.CpfCnpj);
  ini.WriteString(s, "InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
  ini.WriteString(s, "InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual);
  ini.WriteString(s, "RazaoSocial", t.RazaoSocial);
  ini.WriteString(s, "NomeFantasia", t.NomeFantasia);
  ini.WriteString(s, "CodigoMunicipio", t.Endereco.CodigoMunicipio);
  ini.WriteString(s, "Bairro", t.Endereco.Bairro);
  ini.WriteString(s, "Logradouro", t.Endereco.Endereco);
  ini.WriteString(s, "Numero", t.Endereco.Numero);
  ini.WriteString(s, "Complemento", t.Endereco.Complemento);
  ini.WriteInteger(s, "CodigoPais", t.Endereco.CodigoPais);
  ini.WriteString(s, "Telefone", t.Contato.Telefone);
  ini.WriteString(s, "Email", t.Contato.Email);
  s = "IdentificacaoRps";
  ini.WriteString(s, "Numero", n.IdentificacaoRps.Numero);
  ini.WriteString(s, "Serie", n.IdentificacaoRps.Serie);
  ini.WriteDateTime(s, "DataEmissaoRps", n.DataEmissaoRps);
  if (soNFSe) {
    ini.WriteString(s, "NaturezaOperacao", NaturezaOperacaoToStr(n.NaturezaOperacao));
    ini.WriteString(s, "SeriePrestacao", n.SeriePrestacao);
    ini.WriteString(s, "OutrasInformacoes",
                    rtl::StringReplace(n.OutrasInformacoes, "\r\n", quebra, rtl::rfReplaceAll));
    ini.WriteDate(s, "Competencia", n.Competencia > 0 ? n.Competencia : rtl::Date());
  }
  s = "Servico";
  const TDadosServico& sv = n.Servico;
  ini.WriteString(s, "ItemListaServico", sv.ItemListaServico);
  ini.WriteString(s, "xItemListaServico", sv.xItemListaServico);
  std::string disc = rtl::StringReplace(sv.Discriminacao, "\r\n", quebra, rtl::rfReplaceAll);
  disc = rtl::StringReplace(disc, "\r", quebra, rtl::rfReplaceAll);
  ini.WriteString(s, "Discriminacao", rtl::StringReplace(disc, "\n", quebra, rtl::rfReplaceAll));
  ini.WriteString(s, "CodigoTributacaoMunicipio", sv.CodigoTributacaoMunicipio);
  ini.WriteString(s, "CodigoCnae", sv.CodigoCnae);
  if (soNFSe) ini.WriteString(s, "CodigoMunicipio", sv.CodigoMunicipio);
  s = "Valores";
  const TValores& v = sv.Valores;
  ini.WriteFloat(s, "Aliquota", v.Aliquota);
  ini.WriteString(s, "ISSRetido", Provider().SituacaoTributariaToStr(v.IssRetido));
  ini.WriteFloat(s, "ValorServicos", v.ValorServicos);
  ini.WriteFloat(s, "ValorDeducoes", v.ValorDeducoes);
  ini.WriteFloat(s, "DescontoCondicionado", v.DescontoCondicionado);
  ini.WriteFloat(s, "DescontoIncondicionado", v.DescontoIncondicionado);
  ini.WriteFloat(s, "BaseCalculo", v.BaseCalculo);
  ini.WriteFloat(s, "ValorCofins", v.ValorCofins);
  ini.WriteFloat(s, "ValorCsll", v.ValorCsll);
  ini.WriteFloat(s, "ValorInss", v.ValorInss);
  ini.WriteFloat(s, "ValorIr", v.ValorIr);
  ini.WriteFloat(s, "ValorPis", v.ValorPis);
  if (soNFSe) {
    ini.WriteFloat(s, "OutrasRetencoes", v.OutrasRetencoes);
    ini.WriteFloat(s, "ValorIss", v.ValorIss);
    ini.WriteFloat(s, "ValorTotalTributos", v.ValorTotalTributos);
  }
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += (i > 0 ? "\r\n" : "") + linhas[i];
  return rtl::StringReplace(texto, "\r\n\r\n", "\r\n", rtl::rfReplaceAll);
}

// ---- Readers --------------------------------------------------------------------------------

std::string TNFSeR_DadosNfseJson::Quebras(const std::string& texto) const {
  if (QuebradeLinha.empty()) return texto;
  if (bauhaus_) return rtl::StringReplace(texto, QuebradeLinha, "\r\n", rtl::rfReplaceAll);
  return rtl::StringReplace(texto, QuebradeLinha, "\r\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

void LerEnderecoDadosNfse(const TNFSeRClass& leitor, const rtl::TJson& e, TEndereco& d) {
  if (!e.IsObject()) return;
  d.Endereco = e.GetString("Logradouro");
  d.Numero = e.GetString("Numero");
  d.Complemento = e.GetString("Complemento");
  d.Bairro = e.GetString("Bairro");
  d.CodigoMunicipio = TNFSeRClass::NormatizarCodigoMunicipio(e.GetString("Municipio"));
  std::string uf;
  d.xMunicipio = leitor.ObterNomeMunicipioUF(rtl::StrToIntDef(d.CodigoMunicipio, 0), uf);
  if (d.UF.empty()) d.UF = uf;
  d.CEP = e.GetString("Cep");
}

void TNFSeR_DadosNfseJson::LerEndereco(const rtl::TJson& e, TEndereco& d) {
  LerEnderecoDadosNfse(*this, e, d);
}

void TNFSeR_DadosNfseJson::LerContato(const rtl::TJson& c, TContato& d) {
  if (!c.IsObject()) return;
  d.Telefone = c.GetString("Telefone");
  d.Email = c.GetString("Email");
}

void TNFSeR_DadosNfseJson::LerPrestador(const rtl::TJson& p) {
  if (!p.IsObject()) return;
  TDadosPrestador& d = NFSe().Prestador;
  d.RazaoSocial = p.GetString("RazaoSocial");
  d.NomeFantasia = p.GetString("NomeFantasia");
  d.IdentificacaoPrestador.CpfCnpj = PreencherAspec(rtl::OnlyNumber(p.GetString("Cnpj")), 14);
  d.IdentificacaoPrestador.InscricaoMunicipal = p.GetString("InscricaoMunicipal");
  LerEndereco(p["Endereco"], d.Endereco);
  LerContato(p["Contato"], d.Contato);
}

void TNFSeR_DadosNfseJson::LerTomador(const rtl::TJson& t) {
  if (!t.IsObject()) return;
  TNFSe& n = NFSe();
  TDadosTomador& d = n.Tomador;
  d.RazaoSocial = t.GetString("RazaoSocial");
  d.NomeFantasia = t.GetString("NomeFantasia");
  const std::string doc = rtl::OnlyNumber(t.GetString("NrDocumento"));
  const std::string tipo = t.GetString("TipoPessoa");
  const bool juridica = tipo == "J" || tipo == "2";
  d.IdentificacaoTomador.CpfCnpj = PreencherAspec(doc, juridica ? 14 : 11);
  if (!juridica) d.IdentificacaoTomador.Tipo = tpPF;
  LerEndereco(t["Endereco"], d.Endereco);
  LerContato(t["Contato"], d.Contato);
  if (juridica)
    d.IdentificacaoTomador.Tipo = d.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                                      ? tpPJdoMunicipio
                                      : tpPJforaMunicipio;
}

void TNFSeR_DadosNfseJson::LerValores(const rtl::TJson& d) {
  const rtl::TJson v = d["Valores"];
  if (!v.IsObject()) return;
  TNFSe& n = NFSe();
  TValores& x = n.Servico.Valores;
  x.IssRetido = d.GetString("IssRetido") == "N" ? stNormal : stRetencao;
  struct TCampo {
    const char* nome;
    double* campo;
  };
  const TCampo campos[] = {
      {"ValorServicos", &x.ValorServicos}, {"ValorDeducoes", &x.ValorDeducoes},
      {"ValorPis", &x.ValorPis}, {"ValorCofins", &x.ValorCofins}, {"ValorInss", &x.ValorInss},
      {"ValorIr", &x.ValorIr}, {"ValorCsll", &x.ValorCsll},
      {"OutrasRetencoes", &x.OutrasRetencoes},
      {"DescontoIncondicionado", &x.DescontoIncondicionado},
      {"DescontoCondicionado", &x.DescontoCondicionado}, {"BaseCalculo", &x.BaseCalculo},
      {"Aliquota", &x.Aliquota}, {"ValorIss", &x.ValorIss},
      {"ValorTotalTributos", &x.ValorTotalTributos}, {"ValorCredito", &n.ValorCredito},
  };
  for (const TCampo& c : campos)
    if (v.Has(c.nome)) *c.campo = v.GetFloat(c.nome);
  CalcularValores();
}

void TNFSeR_DadosNfseJson::CalcularValores() {
  TValores& x = NFSe().Servico.Valores;
  x.RetencoesFederais = x.ValorPis + x.ValorCofins + x.ValorInss + x.ValorIr + x.ValorCsll;
  x.ValorLiquidoNfse = x.ValorServicos - (x.RetencoesFederais + x.ValorDeducoes +
                                          x.DescontoCondicionado + x.DescontoIncondicionado +
                                          x.ValorIssRetido);
  x.ValorTotalNotaFiscal = x.ValorServicos - x.DescontoCondicionado - x.DescontoIncondicionado;
}

void TNFSeR_DadosNfseJson::LerRps(const rtl::TJson& d) {
  const rtl::TJson r = d["Rps"];
  if (!r.IsObject()) return;
  TNFSe& n = NFSe();
  if (r.Has("DataEmissao")) {
    n.DataEmissaoRps = DataIsoAspec(r, "DataEmissao");
    if (bauhaus_) n.DataEmissao = n.DataEmissaoRps;
  }
  if (r.Has("Numero")) n.IdentificacaoRps.Numero = r.GetString("Numero");
  if (r.Has("Serie")) n.IdentificacaoRps.Serie = r.GetString("Serie");
}

void TNFSeR_DadosNfseJson::LerServicos(const rtl::TJson& d) {
  const rtl::TJson lista = d["Servicos"];
  for (int i = 0; i < lista.Count(); ++i) {
    const rtl::TJson s = lista[static_cast<size_t>(i)];
    TItemServicoCollectionItem& item = NFSe().Servico.ItemServico.New();
    item.Unidade = s.GetString("Unidade");
    item.Descricao = Quebras(s.GetString("Descricao"));
    item.Quantidade = s.GetFloat("Quantidade");
    item.ValorUnitario = std::round(s.GetFloat("ValorUnitario") * 10000.0) / 10000.0;
    item.ValorTotal = item.ValorUnitario * item.Quantidade;
  }
}

bool TNFSeR_DadosNfseJson::LerXml() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  if (Arquivo().empty()) throw rtl::Exception("Arquivo Json não carregado.");
  CarregarTabServicos(true);
  const bool ehNFSe = Arquivo().find("DadosNfse") != std::string::npos;
  std::string texto = rtl::RemoveAccents(Arquivo());
  for (char& c : texto) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 32 || u > 126) && u != 8 && u != 10 && u != 13) c = ' ';
  }
  tpXML = ehNFSe ? txmlNFSe : txmlRPS;
  const rtl::TJson raiz = rtl::TJson::Parse(texto);
  const rtl::TJson d = raiz[ehNFSe ? "DadosNfse" : "DadosNota"];
  if (!d.IsObject()) return false;
  TNFSe& n = NFSe();
  bool ok = false;
  if (d.Has("MunicipioPrestacao")) n.Servico.CodigoMunicipio = d.GetString("MunicipioPrestacao");
  if (ehNFSe) {
    if (d.Has("NumeroNfse")) n.Numero = d.GetString("NumeroNfse");
    if (d.Has("CodigoValidacao")) n.CodigoVerificacao = d.GetString("CodigoValidacao");
    if (d.Has("LinkNfse"))
      n.Link = rtl::StringReplace(d.GetString("LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
    if (d["Rps"].Has("Serie")) n.SeriePrestacao = d["Rps"].GetString("Serie");
    if (d.Has("DataEmissao")) n.DataEmissao = DataIsoAspec(d, "DataEmissao");
    if (d.Has("Competencia")) n.Competencia = DataIsoAspec(d, "Competencia");
    if (d["Cancelamento"].IsObject()) {
      n.Situacao = rtl::StrToIntDef(d.GetString("SituacaoNfse"), 0);
      if (n.Situacao == -8) n.SituacaoNfse = snNormal;
      if (n.Situacao == -2) {
        n.SituacaoNfse = snCancelado;
        n.MotivoCancelamento = d.GetString("Motivo");
      }
    }
  } else {
    if (d.Has("NaturezaOperacao"))
      n.NaturezaOperacao = StrToNaturezaOperacao(d.GetString("NaturezaOperacao"));
    const rtl::TJson a = d["Atividade"];
    if (a.Has("Codigo")) n.Servico.CodigoTributacaoMunicipio = a.GetString("Codigo");
    if (a.Has("CodigoCnae")) n.Servico.CodigoCnae = a.GetString("CodigoCnae");
    if (a.Has("CodigoLc116")) {
      n.Servico.ItemListaServico = a.GetString("CodigoLc116");
      n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
    }
  }
  if (d.Has("Observacoes")) n.OutrasInformacoes = Quebras(d.GetString("Observacoes"));
  LerValores(d);
  if (ehNFSe) {
    LerPrestador(d["Prestador"]);
  } else if (d["Prestador"].Has("InscricaoMunicipal")) {
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal =
        d["Prestador"].GetString("InscricaoMunicipal");
  }
  LerTomador(d["Tomador"]);
  LerRps(d);
  LerServicos(d);
  (void)ok;
  LerDiscriminacao(n.Servico.Discriminacao);
  if (bauhaus_) n.tpXML = tpXML;
  return true;
}

bool TNFSeR_DadosNfseJson::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  const std::string quebra = p.GetConfigGeral().QuebradeLinha;
  const auto comQuebras = [&](const std::string& t) {
    return quebra.empty() ? t : rtl::StringReplace(t, quebra, "\r\n", rtl::rfReplaceAll);
  };
  const auto ler = [&](const char* sec, const char* chave, const std::string& def = "") {
    return ini.ReadString(sec, chave, def);
  };
  const auto dec = [&](const char* sec, const char* chave) {
    return rtl::StrToFloatDef(ler(sec, chave), 0);
  };
  const auto data = [&](const std::string& t) {
    return t.empty() ? rtl::TDateTime(0) : rtl::StrToDateTimeDef(t, 0);
  };
  bool ok = false;
  FpTipoXML = ler("IdentificacaoNFSe", "TipoXML");
  const bool ehNFSe = FpTipoXML == "NFSE";
  n.tpXML = ehNFSe ? txmlNFSe : txmlRPS;

  if (ehNFSe && ini.SectionExists("IdentificacaoNFSe")) {
    const char* s = "IdentificacaoNFSe";
    n.Numero = ler(s, "Numero");
    n.CodigoVerificacao = ler(s, "CodigoVerificacao");
    n.Link = ler(s, "Link");
    n.ValorCredito = dec(s, "ValorCredito");
    n.SituacaoNfse = StrToStatusNFSe(ok, ler(s, "StatusNFSe"));
    if (bauhaus_) n.SeriePrestacao = ler(s, "SeriePrestacao");
  }
  if (ehNFSe && ini.SectionExists("NFSeCancelamento"))
    n.MotivoCancelamento = ler("NFSeCancelamento", "MotivoCancelamento");
  if (ehNFSe && ini.SectionExists("DadosPrestador")) {
    const char* s = "DadosPrestador";
    TDadosPrestador& d = n.Prestador;
    d.RazaoSocial = ler(s, "RazaoSocial");
    d.NomeFantasia = ler(s, "NomeFantasia");
    d.IdentificacaoPrestador.CpfCnpj = ler(s, "CNPJ");
    d.IdentificacaoPrestador.InscricaoMunicipal = ler(s, "InscricaoMunicipal");
    d.Endereco.Endereco = ler(s, "Logradouro");
    d.Endereco.Numero = ler(s, "Numero");
    d.Endereco.Complemento = ler(s, "Complemento");
    d.Endereco.Bairro = ler(s, "Bairro");
    d.Endereco.CodigoMunicipio = ler(s, "CodigoMunicipio");
    d.Endereco.xMunicipio = ler(s, "xMunicipio");
    d.Endereco.UF = ler(s, "UF");
    d.Endereco.CEP = ler(s, "CEP");
    d.Contato.Telefone = ler(s, "Telefone");
    d.Contato.Email = ler(s, "Email");
  }
  if (!ehNFSe && ini.SectionExists("Prestador")) {
    if (bauhaus_)
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = ler("Prestador", "InscricaoMunicipal");
    else
      n.Prestador.IdentificacaoPrestador.CpfCnpj = ler("Prestador", "CNPJ");
  }
  if (ini.SectionExists("Tomador")) {
    const char* s = "Tomador";
    TDadosTomador& d = n.Tomador;
    if (bauhaus_) d.IdentificacaoTomador.Tipo = p.StrToTipoPessoa(ok, ler(s, "Tipo", "1"));
    d.IdentificacaoTomador.CpfCnpj = ler(s, "CNPJCPF");
    d.IdentificacaoTomador.InscricaoMunicipal = ler(s, "InscricaoMunicipal");
    if (!bauhaus_) d.IdentificacaoTomador.InscricaoEstadual = ler(s, "InscricaoEstadual");
    d.RazaoSocial = ler(s, "RazaoSocial");
    d.NomeFantasia = ler(s, "NomeFantasia");
    d.Endereco.CodigoMunicipio = ler(s, "CodigoMunicipio");
    d.Endereco.Bairro = ler(s, "Bairro");
    d.Endereco.Endereco = ler(s, "Logradouro");
    d.Endereco.Numero = ler(s, "Numero");
    d.Endereco.Complemento = ler(s, "Complemento");
    d.Endereco.CodigoPais = ini.ReadInteger(s, "CodigoPais", 0);
    if (bauhaus_) d.Endereco.CEP = ler(s, "CEP");
    d.Contato.Telefone = ler(s, "Telefone");
    d.Contato.Email = ler(s, "Email");
  }
  if (ini.SectionExists("IdentificacaoRps")) {
    const char* s = "IdentificacaoRps";
    n.IdentificacaoRps.Numero = ler(s, "Numero", "0");
    n.IdentificacaoRps.Serie = ler(s, "Serie", "0");
    std::string emissao = ler(s, "DataEmissaoRps");
    if (bauhaus_ && emissao.empty()) emissao = ler(s, "DataEmissao");
    if (!emissao.empty()) {
      n.DataEmissaoRps = data(emissao);
      if (bauhaus_) n.DataEmissao = n.DataEmissaoRps;
    }
    if (bauhaus_ || ehNFSe)
      n.NaturezaOperacao = StrToNaturezaOperacao(ler(s, "NaturezaOperacao", "0"));
    if (ehNFSe) {
      n.SeriePrestacao = ler(s, "SeriePrestacao");
      n.OutrasInformacoes = comQuebras(ler(s, "OutrasInformacoes"));
      if (bauhaus_ && !ler(s, "DataEmissao").empty()) n.DataEmissao = data(ler(s, "DataEmissao"));
      if (!ler(s, "Competencia").empty()) n.Competencia = data(ler(s, "Competencia"));
    }
  }
  if (ini.SectionExists("Servico")) {
    const char* s = "Servico";
    TDadosServico& d = n.Servico;
    if (bauhaus_) d.CodigoMunicipio = ler(s, "CodigoMunicipio");
    d.ItemListaServico = ler(s, "ItemListaServico");
    d.xItemListaServico = ler(s, "xItemListaServico");
    if (!bauhaus_) d.Discriminacao = comQuebras(ler(s, "Discriminacao"));
    d.CodigoTributacaoMunicipio = ler(s, "CodigoTributacaoMunicipio");
    d.CodigoCnae = ler(s, "CodigoCnae");
    if (!bauhaus_ && ehNFSe) d.CodigoMunicipio = ler(s, "CodigoMunicipio");
  }
  if (bauhaus_ && !ehNFSe) {
    for (int i = 1; i < 1000; ++i) {
      char sec[16];
      std::snprintf(sec, sizeof sec, "Itens%03d", i);
      const std::string descricao = ler(sec, "Descricao", "FIM");
      if (!ini.SectionExists(sec) || descricao == "FIM") break;
      TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
      item.Unidade = ler(sec, "Unidade");
      item.Descricao = comQuebras(descricao);
      item.Quantidade = dec(sec, "Quantidade");
      item.ValorUnitario = dec(sec, "ValorUnitario");
    }
  }
  if (ini.SectionExists("Valores")) {
    const char* s = "Valores";
    TValores& v = n.Servico.Valores;
    v.Aliquota = dec(s, "Aliquota");
    // A note without the key keeps its ISS as not retained.
    v.IssRetido = ini.ValueExists(s, "ISSRetido")
                      ? p.StrToSituacaoTributaria(ok, ler(s, "ISSRetido"))
                      : stNormal;
    v.ValorServicos = dec(s, "ValorServicos");
    v.ValorDeducoes = dec(s, "ValorDeducoes");
    v.DescontoCondicionado = dec(s, "DescontoCondicionado");
    v.DescontoIncondicionado = dec(s, "DescontoIncondicionado");
    v.BaseCalculo = dec(s, "BaseCalculo");
    v.ValorCofins = dec(s, "ValorCofins");
    v.ValorCsll = dec(s, "ValorCsll");
    v.ValorInss = dec(s, "ValorInss");
    v.ValorIr = dec(s, "ValorIr");
    v.ValorPis = dec(s, "ValorPis");
    if (ehNFSe) {
      v.OutrasRetencoes = dec(s, "OutrasRetencoes");
      v.ValorIss = dec(s, "ValorIss");
      v.ValorTotalTributos = dec(s, "ValorTotalTributos");
    }
    CalcularValores();
  }
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceAspec::GerarNFSe(const std::string&, const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceAspec::TratarXmlRetornado(const std::string& aXML) {
  return aspec::TratarRetornoJson(TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderAspec::DefinirConfiguracaoJson() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      g.FormatoArqRecibo = g.FormatoArqNota = tfaJson;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

void TRUViNFSeProviderAspec::DefinirConfiguracao() {
  DefinirConfiguracaoJson();
  // The note's token authorises its emission: no saved copy keeps it.
  ConfigGeral().ElementosSecretos = {"tokenRPS"};
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderAspec::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Aspec>(*this);
  w->SetNFSe(aNFSe);
  w->ArquivoCA = Owner().SSL().ArquivoCA();
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderAspec::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Aspec>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::string TRUViNFSeProviderAspec::UrlDoServico(TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty())
    throw ERUViNFSeException(ConfigGeral().Ambiente == dfe::taHomologacao
                                 ? "Não informado a URL de Homologação, favor entrar em contato "
                                   "com a Prefeitura ou Provedor."
                                 : "Não informado a URL de Produção, favor entrar em contato com "
                                   "a Prefeitura ou Provedor.");
  return url;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAspec::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceAspec>(Owner(), metodo,
                                                     UrlDoServico(metodo) + fpPath_, fpMethod_,
                                                     "application/json");
}

void TRUViNFSeProviderAspec::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  fpMethod_ = "POST";
  fpPath_.clear();
}

void TRUViNFSeProviderAspec::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const std::string a = rtl::Trim(r.ArquivoRetorno);
  if (a.empty()) {
    ErroAspec(r, "X201", "WebService retornou um XML vazio.");
    return;
  }
  if (a.front() == '[') {
    std::string t = a;
    if (t.back() == ']') t = t.substr(1, t.size() - 2);
    try {
      const rtl::TJson o = rtl::TJson::Parse(t);
      if (!o.IsObject()) throw rtl::Exception("não é um objeto");
      ErroAspec(r, "", o.GetString("msg"));
    } catch (const rtl::Exception&) {
      ErroAspec(r, "", a);
    }
    r.Sucesso = false;
    return;
  }
  rtl::TJson o;
  try {
    if (a.front() != '{') throw rtl::Exception("não é JSON");
    o = rtl::TJson::Parse(a);
  } catch (const rtl::Exception&) {
    // Neither an array nor an object, or an object that is not JSON.
    aspec::RespostaInvalida(r, a);
    return;
  }
  try {
    aspec::LerMensagens(o, r);
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    r.NumeroNota = o.GetString("numeroNFSe");
    r.CodigoVerificacao = o.GetString("codigoVerificacao");
    const std::string msg = o.GetString("msg");
    if (msg.find("AMBIENTE DE TESTE") != std::string::npos) {
      r.NumeroNota.clear();
      aspec::AmbienteDeTeste(r, msg);
    }
  } catch (const rtl::Exception& e) {
    r.Sucesso = false;
    ErroAspec(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
