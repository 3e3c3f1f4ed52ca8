// The delivery order of an authorised NF-e: the order (pedido), its customer, its one volume
// and the authorised invoice posted as one JSON shipment order ("shipment_order") to the
// company's own relay (parametros.site1 + "/index.php") over HTTPS (TLS 1.2 or newer, the
// server's certificate verified against the system's CAs). Every attempt that reached the
// service is recorded in table `intelipost` with the request as sent, its API key masked.
// Main thread only (boxes, the wait window, TCad).
#pragma once

#include <string>

namespace emission {

// Posts the shipment order of order `pedido`; its answer when the service created it (a
// non-empty content.tracking_url), "" in every other case after its box: an order requested
// before ("Já existe um Pedido de entrega enviado."), no authorised note, a refusal by the
// service (an "ERRO DE ENVIO" row with the request and the answer). A transport failure
// (net::ENetError) and a database failure pass out; an HTTP error status raises rtl::EAbort
// after its box and its row.
std::string EnviaPedidoEntrega(int pedido);

}  // namespace emission
