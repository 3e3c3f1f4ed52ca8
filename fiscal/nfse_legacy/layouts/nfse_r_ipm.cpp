// The NFS-e reader of the IPM layout (family loIPM) and that of the Elotech layout (family
// loElotech), the two families no provider maps to: the IPM note in its RPS's vocabulary, the
// Elotech note of flat self-describing names with small identification groups.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

// A date and a time in the host's form; 0 when they do not convert.
rtl::TDateTime DataHoraIPM(const std::string& data, const std::string& hora) {
  rtl::TDateTime d = 0;
  return rtl::TryStrToDateTime(data + " " + hora, d) ? d : 0;
}

// Left-filled with zeros to `n` characters, or cut to its first `n`.
std::string ZerosIPM(const std::string& s, std::size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

// Characters 11 to 135 of a street text.
std::string LogradouroElotech(const std::string& s) {
  return s.size() > 10 ? rtl::Trim(s.substr(10, 125)) : "";
}

}  // namespace

bool TNFSeR::LerNFSe_IPM() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  l.SetGrupo(l.Arquivo());
  VersaoXML = "1";
  if (!Extrai(l, 1, "nfse")) return true;
  if (Extrai(l, 2, "rps")) {
    n.IdentificacaoRps.Numero = Texto(l, "nro_recibo_provisorio");
    n.IdentificacaoRps.Serie = Texto(l, "serie_recibo_provisorio");
    n.DataEmissaoRps = DataHoraIPM(Texto(l, "data_emissao_recibo_provisorio"),
                                   Texto(l, "hora_emissao_recibo_provisorio"));
  }
  TValores& v = n.Servico.Valores;
  if (Extrai(l, 2, "nf")) {
    n.Numero = Texto(l, "numero");
    n.CodigoVerificacao = Texto(l, "codigo_autenticidade");
    if (n.Numero.empty()) {
      n.Numero = Texto(l, "numero_nfse");
      n.SeriePrestacao = Texto(l, "serie_nfse");
      n.DataEmissao = DataHoraIPM(Texto(l, "data_nfse"), Texto(l, "hora_nfse"));
    }
    const bool cancelada = Texto(l, "situacao") == "C";
    n.Status = cancelada ? srCancelado : srNormal;
    n.Cancelada = cancelada ? snSim : snNao;
    v.ValorServicos = Moeda(l, "valor_total");
    v.DescontoIncondicionado = Moeda(l, "valor_desconto");
    v.ValorIr = Moeda(l, "valor_ir");
    v.ValorInss = Moeda(l, "valor_inss");
    v.ValorCsll = Moeda(l, "valor_contribuicao_social");
    v.ValorPis = Moeda(l, "valor_pis");
    v.ValorCofins = Moeda(l, "valor_cofins");
    n.OutrasInformacoes = Texto(l, "observacao");
  }
  v.ValorLiquidoNfse = ValorLiquidoServico(v);
  if (Extrai(l, 2, "prestador")) {
    n.Prestador.Cnpj = Texto(l, "cpfcnpj");
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = ZerosIPM(n.Prestador.Cnpj, 14);
    n.PrestadorServico.Endereco.CodigoMunicipio = Texto(l, "cidade");
  }
  if (Extrai(l, 2, "tomador")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = ZerosIPM(Texto(l, "cpfcnpj"), Texto(l, "tipo") == "J" ? 14 : 11);
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "ie");
    t.RazaoSocial = Texto(l, "nome_razao_social");
    t.Endereco.Endereco = Texto(l, "logradouro");
    t.Endereco.Numero = Texto(l, "numero_residencia");
    t.Endereco.Complemento = Texto(l, "complemento");
    t.Endereco.Bairro = Texto(l, "bairro");
    t.Endereco.CodigoMunicipio = Texto(l, "cidade");
    t.Endereco.CEP = Texto(l, "cep");
    t.Contato.Email = Texto(l, "email");
    t.Contato.Telefone = Texto(l, "ddd_fone_comercial") + Texto(l, "fone_comercial");
  }
  if (Extrai(l, 2, "itens")) {
    v.ValorIssRetido = 0;
    v.BaseCalculo = 0;
    v.ValorIss = 0;
    for (int k = 1; Extrai(l, 3, "lista", k); ++k) {
      TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
      const std::string tributa = Texto(l, "tributa_municipio_prestador");
      n.NaturezaOperacao = NaturezaOperacao(tributa == "1" ? "1" : tributa == "0" ? "2" : "0");
      n.Servico.CodigoMunicipio = Texto(l, "codigo_local_prestacao_servico");
      const std::string situacao = Texto(l, "situacao_tributaria");
      n.Servico.CodigoTributacaoMunicipio = situacao;
      item.ItemListaServico = ItemDaLista(Texto(l, "codigo_item_lista_servico"));
      bool achou = false;
      item.TipoUnidade = StrToUnidade(achou, Texto(l, "unidade_codigo"));
      item.Quantidade = Moeda(l, "unidade_quantidade", dfe::tcDe3);
      item.ValorUnitario = Moeda(l, "unidade_valor_unitario");
      item.Descricao = Texto(l, "descritivo");
      item.Aliquota = Decimal(l, "aliquota_item_lista_servico", dfe::tcDe2);
      item.ValorServicos = Moeda(l, "valor_tributavel");
      item.ValorDeducoes = Moeda(l, "valor_deducao");
      item.BaseCalculo = Moeda(l, "valor_tributavel");
      item.ValorIss = rtl::Currency(item.BaseCalculo.ToDouble() * item.Aliquota / 100);
      v.ValorIssRetido += Moeda(l, "valor_issrf");
      v.BaseCalculo += item.BaseCalculo;
      v.ValorIss += item.ValorIss;
      v.IssRetido = SituacaoTributaria(situacao == "1"   ? "1"
                                       : situacao == "0" ? "2"
                                       : situacao == "2" ? "3"
                                                         : "0");
    }
  }
  return true;
}

bool TNFSeR::LerNFSe_Elotech() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "NFe") && !Extrai(l, 1, "CompNfse")) return false;
  n.dhRecebimento = rtl::Now();
  n.DataEmissao = Data(l, "DataEmissao", dfe::tcDat);
  const bool cancelada = Texto(l, "StatusNFe") == "C";
  n.Status = cancelada ? srCancelado : srNormal;
  n.Cancelada = cancelada ? snSim : snNao;
  bool achou = false;
  n.TipoTributacaoRPS = StrToTributacaoRPS(achou, Texto(l, "TributacaoNFe"));
  n.OptanteSimplesNacional = Texto(l, "OpcaoSimples") == "0" ? snNao : snSim;
  n.Servico.ItemListaServico = Texto(l, "CodigoServico");
  n.Servico.Discriminacao = Texto(l, "Discriminacao");
  LerItemListaServico();
  LerValoresNotaSP(l, n, 1);
  n.PrestadorServico.Contato.Email = Texto(l, "EmailPrestador");
  n.PrestadorServico.Contato.Telefone = Texto(l, "TelefonePrestador");
  n.Tomador.RazaoSocial = Texto(l, "RazaoSocialTomador");
  n.Tomador.Contato.Email = Texto(l, "EmailTomador");
  n.Tomador.Contato.Telefone = Texto(l, "TelefoneTomador");

  if (Extrai(l, 2, "ChaveNFe")) {
    n.Numero = Texto(l, "NumeroNFe");
    n.CodigoVerificacao = Texto(l, "CodigoVerificacao");
  }
  if (Extrai(l, 2, "ChaveRPS")) {
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "InscricaoPrestador");
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(l, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    if (n.InfID.ID.empty())
      n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (Extrai(l, 2, "IdentificacaoPrestador")) {
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = Texto(l, "CNPJ");
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "InscricaoMunicipal");
  }
  if (Extrai(l, 2, "DadosPrestador")) {
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = Texto(l, "RazaoSocial");
    p.Endereco.Endereco = LogradouroElotech(Texto(l, "Endereco"));
    p.Endereco.Numero = Texto(l, "Numero");
    p.Endereco.Bairro = Texto(l, "Bairro");
    p.Endereco.xMunicipio = Texto(l, "CidadeNome");
    p.Endereco.UF = Texto(l, "UF");
    p.Endereco.CEP = Texto(l, "CEP");
  }
  if (Extrai(l, 2, "IdentificacaoTomador"))
    n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(l, "CNPJ");
  if (Extrai(l, 2, "Tomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "RazaoSocial");
    t.Endereco.Endereco = LogradouroElotech(Texto(l, "Endereco"));
    t.Endereco.Numero = Texto(l, "Numero");
    t.Endereco.Bairro = Texto(l, "Bairro");
    t.Endereco.UF = Texto(l, "UF");
    t.Endereco.CEP = Texto(l, "CEP");
    t.Endereco.xMunicipio = Texto(l, "CidadeNome");
    t.Endereco.CodigoMunicipio = Texto(l, "CodigoMunicipio");
  }
  return true;
}

}  // namespace nfse_legacy
