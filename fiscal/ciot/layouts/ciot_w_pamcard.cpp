#include <cstdint>
#include <string>

#include "fiscal/ciot/layouts/pamcard_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace ciot {

std::string ChaveN(const std::string& chave, int n) {
  const std::size_t p = chave.find("%d");
  if (p == std::string::npos) return chave;
  return chave.substr(0, p) + std::to_string(n) + chave.substr(p + 2);
}

std::string LetrasDigitos(const std::string& s) { return rtl::UpperCase(rtl::OnlyAlphaNum(s)); }

void TPamcardEscrita::Par(const std::string& chave, dfe::TRUViTipoCampo tipo, int min, int max,
                          int ocorrencia, const dfe::TValorCampo& valor) {
  dfe::TValorCampo v = valor;
  bool vazio = false;
  switch (tipo) {
    case dfe::tcInt:
    case dfe::tcInt64: {
      int64_t n = 0;
      if (valor.Tipo() == dfe::TValorCampo::TTipo::Inteiro)
        n = valor.Inteiro();
      else if (!rtl::TryStrToInt64(rtl::Trim(valor.ComoTexto()), n))
        n = 0;
      v = dfe::TValorCampo(n);
      vazio = n == 0 && ocorrencia == 0;
      break;
    }
    case dfe::tcDe2: case dfe::tcDe3: case dfe::tcDe4: case dfe::tcDe5: case dfe::tcDe6:
    case dfe::tcDe7: case dfe::tcDe8: case dfe::tcDe10:
      vazio = valor.Real() == 0 && ocorrencia == 0;
      break;
    case dfe::tcDat: case dfe::tcDatCFe: case dfe::tcDatVcto:
      vazio = valor.Real() == 0;
      break;
    default:
      vazio = valor.ComoTexto().empty();
      break;
  }
  if (ocorrencia <= 0 && vazio) return;
  g_.wGrupo("fields");
  g_.wCampo(dfe::tcStr, "", "key", 1, 99, ocorrencia, chave);
  g_.wCampo(tipo, "", "value", min, max, ocorrencia, v, chave);
  g_.wGrupo("/fields");
}

void TPamcardEscrita::NumeroLongo(const std::string& chave, int min, int max, int ocorrencia,
                              const std::string& v) {
  Par(chave, dfe::tcNumStr, min, max, ocorrencia, rtl::Trim(v));
}

void TPamcardEscrita::Data(const std::string& chave, int min, int max, int ocorrencia,
                           rtl::TDateTime v) {
  Par(chave, dfe::tcDatVcto, min, max, ocorrencia, static_cast<double>(v));
}

void TPamcardEscrita::Contexto(const char* nome) {
  g_.wCampo(dfe::tcStr, "", "context", 1, 99, 1, nome);
}

void TPamcardEscrita::Contratante(const TObjectBase& base, bool tipoSemAlerta) {
  Texto("viagem.contratante.documento.numero", 1, 20, kSempre, LetrasDigitos(base.MatrizCNPJ));
  const std::string filial = LetrasDigitos(base.FilialCNPJ);
  if (filial.empty()) return;
  if (tipoSemAlerta)
    Inteiro("viagem.unidade.documento.tipo", 1, 1, kSempreSemAlerta, 1);
  else
    Inteiro("viagem.unidade.documento.tipo", 1, 2, kSempre, 1);
  Texto("viagem.unidade.documento.numero", 1, 20, kSempre, filial);
}

void TPamcardEscrita::Referencia(const std::string& idIntegradora, const std::string& idCliente,
                                 const std::string& ciot) {
  Texto("viagem.id", 1, 10, kSeHouver, idIntegradora);
  Texto("viagem.id.cliente", 1, 18, kSeHouver, idCliente);
  Texto("viagem.antt.ciot.numero", 1, 12, kSeHouver, ciot);
}

void TPamcardEscrita::Rota(const TRota& r, TFormaRota forma) {
  // The freight contract sends no names of origin and destination.
  const bool nomes = forma != TFormaRota::Contrato;
  if (forma == TFormaRota::IncluirRota)
    Inteiro("viagem.rota.id.cliente", 1, 10, kSeHouver, r.IdCliente);
  else
    Inteiro("viagem.rota.id", 1, 10, kSeHouver, r.Id);
  Texto("viagem.rota.nome", 1, 50, kSeHouver, r.Nome);
  const auto ponta = [&](const std::string& k, const std::string& pais, const std::string& estado,
                         int ibge, const std::string& cidade, const std::string& latitude,
                         const std::string& longitude, const std::string& cep, bool eixo) {
    if (nomes) {
      Texto(k + ".pais.nome", 1, 50, kSeHouver, pais);
      Texto(k + ".estado.nome", 1, 50, kSeHouver, estado);
    }
    Inteiro(k + ".cidade.ibge", 1, 7, kSeHouver, ibge);
    if (nomes) Texto(k + ".cidade.nome", 1, 50, kSeHouver, cidade);
    Texto(k + ".cidade.latitude", 1, 10, kSeHouver, latitude);
    Texto(k + ".cidade.longitude", 1, 10, kSeHouver, longitude);
    Texto(k + ".cidade.cep", 1, 8, kSeHouver, rtl::OnlyNumber(cep));
    SN(k + ".eixo.indicador", kSempre, eixo);
  };
  ponta("viagem.origem", r.OrigemPaisNome, r.OrigemEstadoNome, r.OrigemCidadeIbge,
        r.OrigemCidadeNome, r.OrigemCidadeLatitude, r.OrigemCidadeLongitude, r.OrigemCidadeCep,
        r.OrigemEixoSuspenso);
  ponta("viagem.destino", r.DestinoPaisNome, r.DestinoEstadoNome, r.DestinoCidadeIbge,
        r.DestinoCidadeNome, r.DestinoCidadeLatitude, r.DestinoCidadeLongitude,
        r.DestinoCidadeCep, r.DestinoEixoSuspenso);
  Inteiro("viagem.ponto.qtde", 1, 10, kSeHouver, r.Pontos.Count());
  int n = 0;
  for (const TRotaPontoCollectionItem& p : r.Pontos) {
    ++n;
    Texto(ChaveN("viagem.ponto%d.pais.nome", n), 1, 50, kSeHouver, p.PaisNome);
    Texto(ChaveN("viagem.ponto%d.estado.nome", n), 1, 50, kSeHouver, p.EstadoNome);
    Texto(ChaveN("viagem.ponto%d.cidade.nome", n), 1, 50, kSeHouver, p.CidadeNome);
    Inteiro(ChaveN("viagem.ponto%d.cidade.ibge", n), 1, nomes ? 50 : 7, kSeHouver, p.CidadeIbge);
    Texto(ChaveN("viagem.ponto%d.cidade.cep", n), 1, 8, kSeHouver, rtl::OnlyNumber(p.CidadeCep));
    Texto(ChaveN("viagem.ponto%d.cidade.latitude", n), 1, 10, kSeHouver, p.CidadeLatitude);
    Texto(ChaveN("viagem.ponto%d.cidade.longitude", n), 1, 10, kSeHouver, p.CidadeLongitude);
    SN(ChaveN("viagem.ponto%d.eixo.indicador", n), kSempre, p.EixoSuspenso);
  }
}

namespace {

void CancelTrip(TPamcardEscrita& w, const TCancelarOperacao& c) {
  w.Contexto("CancelTrip");
  w.Contratante(c, true);
  w.Referencia(c.IdOperacaoIntegradora, c.IdOperacaoCliente, c.CodigoIdentificacaoOperacao);
  w.Texto("viagem.antt.cancelamento.motivo", 1, 500, kSempre, c.Motivo);
}

void FindFreightContract(TPamcardEscrita& w, const TObterCodigoOperacaoTransporte& o) {
  w.Contexto("FindFreightContract");
  w.Contratante(o, true);
  w.Referencia(o.IdOperacaoIntegradora, o.IdOperacaoCliente, o.CodigoIdentificacaoOperacao);
  w.SN("viagem.pedagio.obter.praca", kSempre, o.PedagioObterPraca);
  w.SN("viagem.pedagio.obter.rota", kSempre, o.PedagioObterRota);
  w.SN("viagem.obter.favorecido", kSempre, o.ObterFavorecido);
  w.SN("viagem.obter.documento", kSempre, o.ObterDocumento);
  w.SN("viagem.obter.valores", kSempre, o.ObterValores);
  w.SN("viagem.obter.veiculo", kSempre, o.ObterVeiculo);
  w.SN("viagem.obter.quitacao", kSempre, o.ObterQuitacao);
  w.SN("viagem.obter.uf", kSempre, o.ObterUf);
  w.SN("viagem.obter.postos", kSempre, o.ObterPostos);
}

void CloseFreightContract(TPamcardEscrita& w, const TEncerrarOperacao& e) {
  w.Contexto("CloseFreightContract");
  w.Contratante(e, false);
  w.Texto("viagem.id.cliente", 1, 18, kSeHouver, e.IdOperacaoCliente);
  w.Texto("viagem.id", 1, 10, kSeHouver, e.IdOperacaoIntegradora);
  w.Texto("viagem.antt.ciot.numero", 1, 12, kSeHouver, e.CodigoIdentificacaoOperacao);
  w.Decimal("viagem.frete.valor.bruto", dfe::tcDe2, 1, 11, kSempre, e.Frete.ValorBruto);
  w.Inteiro("viagem.frete.item.qtde", 1, 2, kSempre, e.Frete.Itens.Count());
  int n = 0;
  for (const TFreteItemCollectionItem& i : e.Frete.Itens) {
    ++n;
    w.Inteiro(ChaveN("viagem.frete.item%d.tipo", n), 1, 3, kSempre, i.Tipo);
    w.Decimal(ChaveN("viagem.frete.item%d.valor", n), dfe::tcDe2, 1, 17, kSempre, i.Valor);
  }
  w.Decimal("viagem.carga.peso", dfe::tcDe2, 1, 5, kSempre, e.PesoCarga);
}

void PayParcel(TPamcardEscrita& w, const TAdicionarPagamento& a) {
  w.Contexto("PayParcel");
  w.Contratante(a, false);
  w.Referencia(a.IdOperacaoIntegradora, a.IdOperacaoCliente, a.CodigoIdentificacaoOperacao);
  w.Inteiro("viagem.parcela.qtde", 1, 10, kSeHouver, a.Pagamentos.Count());
  int n = 0;
  for (const TPagamentoCollectionItem& p : a.Pagamentos) {
    ++n;
    w.Texto(ChaveN("viagem.parcela%d.numero", n), 1, 2, kSeHouver, p.IdIntegradora);
    w.Texto(ChaveN("viagem.parcela%d.numero.cliente", n), 1, 18, kSeHouver, p.IdPagamentoCliente);
  }
}

void PayToll(TPamcardEscrita& w, const TPagamentoPedagio& p) {
  w.Contexto("PayToll");
  w.Contratante(p, false);
  // Numbers of up to 18 digits: kept as their digits, never through a 32-bit integer.
  w.NumeroLongo("viagem.id", 1, 10, kSeHouver, p.IdOperacaoIntegradora);
  w.NumeroLongo("viagem.id.cliente", 1, 18, kSeHouver, p.IdOperacaoCliente);
  w.NumeroLongo("viagem.antt.ciot.numero", 1, 12, kSeHouver, p.CodigoIdentificacaoOperacao);
}

void InsertRoute(TPamcardEscrita& w, const TIncluirRota& r) {
  w.Contexto("InsertRoute");
  w.Contratante(r, false);
  w.Rota(r.Rota, TFormaRota::IncluirRota);
  w.SN("viagem.rota.idavolta", kSeHouver, r.Pedagio.IdaVolta);
  w.Inteiro("viagem.pedagio.caminho", 1, 1, kSempre, r.Pedagio.Caminho);
}

void Router(TPamcardEscrita& w, const TRoterizar& r) {
  w.Contexto("Router");
  w.Contratante(r, false);
  w.Texto("viagem.veiculo.categoria", 1, 3, kSeHouver, r.VeiculoCategoria);
  w.Texto("viagem.veiculo.categoria.eixo.suspenso", 1, 3, kSempre, r.VeiculoCategoriaEixoSuspenso);
  w.Rota(r.Rota, TFormaRota::Roteirizar);
  w.SN("viagem.pedagio.obter.praca", kSeHouver, r.Pedagio.ObterPraca);
  w.SN("viagem.pedagio.obter.rota", kSeHouver, r.Pedagio.ObterRota);
  w.SN("viagem.pedagio.idavolta", kSeHouver, r.Pedagio.IdaVolta);
  w.Inteiro("viagem.pedagio.roteirizar.tipo", 1, 1, kSeHouver, 1);
  w.Inteiro("viagem.pedagio.solucao.id", 1, 1, kSeHouver, r.Pedagio.SolucaoId);
  w.Inteiro("viagem.pedagio.caminho", 1, 1, kSempre, r.Pedagio.Caminho);
  w.SN("viagem.obter.uf", kSempre, r.Rota.ObterUf);
  w.SN("viagem.obter.posto", kSempre, r.Rota.ObterPostos);
}

void InsertCardFreight(TPamcardEscrita& w, const TIncluirCartaoPortador& i) {
  const TPessoa& p = i.Portador;
  const TCartao& c = p.InformacoesBancarias.Cartao;
  const std::string doc = LetrasDigitos(p.CpfOuCnpj);
  w.Contexto("InsertCardFreight");
  w.Contratante(i, false);
  const std::string px = "viagem.cartao.portador.";
  w.Texto("viagem.cartao.numero", 1, 16, kSempre, c.Numero);
  w.Texto("viagem.cartao.numero.controle", 1, 10, kSeHouver, c.NumeroControle);
  w.Inteiro(px + "documento.tipo", 1, 2, kSempre, doc.size() == 11 ? 2 : 1);
  w.Texto(px + "documento.numero", 1, 20, kSempre, doc);
  w.Texto(px + "rg", 1, 17, kSempre, rtl::OnlyNumber(p.Rg));
  w.Texto(px + "uf.rg", 1, 2, kSempre, p.RgUf);
  w.Inteiro(px + "rg.emissor.id", 1, 2, kSeHouver, p.RgEmissorId);
  w.Data(px + "rg.emissao.data", 1, 10, kSeHouver, p.RgDataEmissao);
  w.Texto(px + "rntrc", 1, 14, kSeHouver, rtl::OnlyNumber(p.RNTRC));
  w.Texto(px + "nome", 1, 40, kSempre, p.NomeOuRazaoSocial);
  w.Data(px + "data.nascimento", 1, 10, kSeHouver, p.DataNascimento);
  w.Inteiro(px + "nacionalidade.id", 1, 1, kSeHouver, p.NacionalidadeId);
  w.Inteiro(px + "naturalidade.ibge", 1, 9, kSeHouver, p.NaturalidadeIbge);
  w.Texto(px + "sexo", 1, 1, kSeHouver, p.Sexo);
  w.Texto(px + "endereco.logradouro", 1, 40, kSempre, p.Endereco.Rua);
  w.Texto(px + "endereco.numero", 1, 5, kSempre, p.Endereco.Numero);
  w.Texto(px + "endereco.complemento", 1, 15, kSeHouver, p.Endereco.Complemento);
  w.Texto(px + "endereco.bairro", 1, 30, kSempre, p.Endereco.Bairro);
  w.Texto(px + "endereco.cidade", 1, 30, kSempre, p.Endereco.xMunicipio);
  w.Texto(px + "endereco.uf", 1, 2, kSempre, p.Endereco.Uf);
  w.Texto(px + "endereco.pais", 1, 30, kSempre, p.Endereco.xPais);
  w.Texto(px + "endereco.cep", 1, 8, kSempre, rtl::OnlyNumber(p.Endereco.CEP));
  w.Inteiro(px + "endereco.propriedade.tipo.id", 1, 2, kSeHouver, p.Endereco.PropriedadeTipoId);
  w.Texto(px + "endereco.reside.desde", 1, 7, kSeHouver, p.Endereco.ResideDesde);
  w.Inteiro(px + "telefone.ddd", 3, 3, kSempre, p.Telefones.Fixo.DDD);
  w.Inteiro(px + "telefone.numero", 8, 8, kSempre, p.Telefones.Fixo.Numero);
  w.Inteiro(px + "celular.operadora.id", 1, 2, kSeHouver, p.Telefones.Celular.OperadoraId);
  w.Inteiro(px + "celular.ddd", 3, 3, kSeHouver, p.Telefones.Celular.DDD);
  w.Inteiro(px + "celular.numero", 9, 9, kSeHouver, p.Telefones.Celular.Numero);
  w.Texto(px + "email", 1, 40, kSeHouver, p.EMail);
  w.Texto("viagem.cartao.empresa.nome", 1, 50, kSeHouver, c.EmpresaNome);
  w.NumeroLongo("viagem.cartao.empresa.cnpj", 1, 14, kSeHouver, LetrasDigitos(c.EmpresaCNPJ));
  w.Inteiro("viagem.cartao.empresa.rntrc", 1, 8, kSeHouver,
            rtl::StrToInt64Def(rtl::OnlyNumber(c.EmpresaRNTRC), 0));
}

}  // namespace

bool TCIOTW_Pamcard::GerarXml() {
  Limpar();
  gerador_.wGrupo("arg0");
  if (ciot_ != nullptr) {
    TPamcardEscrita w(*this, *ciot_);
    TCIOT& c = *ciot_;
    switch (c.Integradora.Operacao) {
      case opAdicionar: w.ContratoFrete(); break;
      case opAdicionarPagamento: PayParcel(w, c.AdicionarPagamento); break;
      case opObterCodigoIOT: FindFreightContract(w, c.ObterCodigoOperacaoTransporte); break;
      case opCancelar: CancelTrip(w, c.CancelarOperacao); break;
      case opEncerrar: CloseFreightContract(w, c.EncerrarOperacao); break;
      case opIncluirRota: InsertRoute(w, c.IncluirRota); break;
      case opRoteirizar: Router(w, c.Roterizar); break;
      case opIncluirCartaoPortador: InsertCardFreight(w, c.IncluirCartaoPortador); break;
      case opPagamentoPedagio: PayToll(w, c.PagamentoPedagio); break;
      default: break;
    }
  }
  gerador_.wGrupo("/arg0");
  return gerador_.ListaDeAlertas().Count() == 0;
}

}  // namespace ciot
